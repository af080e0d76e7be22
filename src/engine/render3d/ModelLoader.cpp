/*
 * Turns a JSON description into an immutable model, or into one logged error line that names the
 * faulty place. Text is parsed without exceptions, then a Reader walks the document and fills a
 * Model, building meshes as it meets primitives. Names that refer to parts, states or parameters
 * are resolved to indices on the spot, so what they refer to must be read first. Small helpers
 * check type, range and field names and throw a Fault at the first problem. Parse catches it, and
 * the half-filled model is dropped with its Reader.
 */
#include "engine/render3d/ModelLoader.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/render3d/Primitives.h"

namespace Engine {

namespace {

using nlohmann::json;

// Thrown only inside this file and caught in Parse: it carries the first fault up from deep in
// the part tree without threading error codes through every helper.
struct Fault {
    std::string message;
};

// Being `[[noreturn]]` lets value-returning helpers end in a call to this without a dummy return.
// `where` is a path into the document such as "parts[0].children[2]".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Fault{where + ": " + what};
}

// The result points into the parsed document and is valid only as long as that lives. A field
// explicitly set to null is still found, so it is not the same as a missing one.
const json* Field(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

float Number(const json& v, const std::string& where) {
    if (!v.is_number()) {
        Fail(where, "expected a number, found " + v.dump());
    }
    // JSON numbers are wider than float: 1e39 is a valid document value but becomes infinite here,
    // so finiteness is checked after the conversion.
    float f = v.get<float>();
    if (!std::isfinite(f)) {
        Fail(where, "number is not finite");
    }
    return f;
}

// The fallback is used only when the field is missing. A field of the wrong type is a fault, not a
// reason to fall back.
float NumberOr(const json& object, const char* key, float fallback, const std::string& where) {
    const json* v = Field(object, key);
    return v ? Number(*v, where + "." + key) : fallback;
}

Vector3 Vec3(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3) {
        Fail(where, "expected [x, y, z], found " + v.dump());
    }
    return {Number(v[0], where + "[0]"), Number(v[1], where + "[1]"), Number(v[2], where + "[2]")};
}

Vector3 Vec3Or(const json& object, const char* key, Vector3 fallback, const std::string& where) {
    const json* v = Field(object, key);
    return v ? Vec3(*v, where + "." + key) : fallback;
}

Color ParseColor(const json& v, const std::string& where) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        Color c;
        // The length check comes first, so `s[0]` exists and exactly six characters follow the '#'
        // when the hex parser gets them.
        if (s.size() == 7 && s[0] == '#' && Color::FromHex(std::string_view(s).substr(1), c)) {
            return c;
        }
        Fail(where, "expected a colour \"#RRGGBB\", found \"" + s + "\"");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Components are only required to be finite numbers and are not clamped. With three of
        // them alpha becomes 1.
        Color c{Number(v[0], where), Number(v[1], where), Number(v[2], where),
                v.size() == 4 ? Number(v[3], where) : 1.0f};
        return c;
    }
    Fail(where, "expected a colour \"#RRGGBB\" or [r, g, b], found " + v.dump());
}

// Zero is refused along with negative values. The fallback goes through the same check, so callers
// must pass one above 0.
float Positive(const json& params, const char* key, float fallback, const std::string& where) {
    float f = NumberOr(params, key, fallback, where);
    if (f <= 0) {
        Fail(where + "." + key, "must be greater than 0");
    }
    return f;
}

int Count(const json& params, const char* key, int fallback, int lo, int hi,
          const std::string& where) {
    float f = NumberOr(params, key, static_cast<float>(fallback), where);
    // The value is read as a float so that 16.0 is accepted while 16.5 fails, its floor being 16.
    // The range check, inclusive at both ends, also keeps the later cast to int within bounds.
    if (f != std::floor(f) || f < lo || f > hi) {
        Fail(where + "." + key,
             "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<int>(f);
}

// Also serves as the type check for objects, so callers run it before looking up fields. A
// misspelt field becomes an error instead of silently leaving a default in place. A new field must
// be added to the list here as well as read.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed,
               const std::string& where) {
    if (!object.is_object()) {
        Fail(where, "expected an object, found " + object.dump());
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) {
            known = known || it.key() == k;
        }
        if (!known) {
            Fail(where, "unknown field '" + it.key() + "'");
        }
    }
}

// Fewer segments for the coarser levels of detail, never below what still reads as round.
int Lod(int segments, float detail, int floor) {
    // With 16 segments and a floor of 6, details 1, 0.5 and 0.3 give 16, 8 and 6: the last is 4.8,
    // rounded to 5, then raised to the floor. An authored count below the floor is never raised: 3
    // segments stay 3 at each of these details, because `min` lowers the floor to 3.
    return std::max(std::min(segments, floor), static_cast<int>(std::lround(segments * detail)));
}

// Checks the parameters of one primitive kind and builds its mesh at the given detail. Each branch
// lists its own fields, so a field valid for a sphere is refused on a box. Detail changes only the
// segment counts, so sizes are the same at every level.
Mesh BuildPrimitive(const std::string& kind, const json& params, const std::string& where,
                    float detail) {
    static const json kEmpty = json::object();
    // Missing params arrive as JSON null and are read as an empty object, which gives each field
    // its default. Without this CheckKeys would refuse the null.
    const json& p = params.is_null() ? kEmpty : params;
    std::string at = where + ".params";
    if (kind == "box") {
        CheckKeys(p, {"size"}, at);
        Vector3 size = Vec3Or(p, "size", {1, 1, 1}, at);
        if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
            Fail(at + ".size", "must be greater than 0");
        }
        // A box has no segment counts, so its mesh is the same at each detail level.
        return Primitives::Box(size);
    }
    if (kind == "roundedBox") {
        CheckKeys(p, {"size", "radius", "segments"}, at);
        Vector3 size = Vec3Or(p, "size", {1, 1, 1}, at);
        if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
            Fail(at + ".size", "must be greater than 0");
        }
        // The floor of 1 lets the default of 2 segments fall to 1 at half detail. The order in
        // which arguments are evaluated is unspecified in C++, so with two bad fields either may
        // be the one reported.
        return Primitives::RoundedBox(size, Positive(p, "radius", 0.1f, at),
                                      Lod(Count(p, "segments", 2, 1, 8, at), detail, 1));
    }
    if (kind == "sphere") {
        CheckKeys(p, {"radius", "segments", "rings"}, at);
        return Primitives::Sphere(Positive(p, "radius", 0.5f, at),
                                  Lod(Count(p, "segments", 16, 3, 64, at), detail, 6),
                                  Lod(Count(p, "rings", 10, 2, 64, at), detail, 4));
    }
    if (kind == "cylinder") {
        CheckKeys(p, {"radius", "radiusTop", "height", "segments"}, at);
        float r = Positive(p, "radius", 0.5f, at);
        // Leaving out the top radius gives a straight cylinder. Unlike the other radii it may be
        // 0, so it can't go through Positive.
        float top = NumberOr(p, "radiusTop", r, at);
        if (top < 0) {
            Fail(at + ".radiusTop", "must not be negative");
        }
        return Primitives::Cylinder(r, top, Positive(p, "height", 1, at),
                                    Lod(Count(p, "segments", 16, 3, 64, at), detail, 6));
    }
    if (kind == "cone") {
        CheckKeys(p, {"radius", "height", "segments"}, at);
        return Primitives::Cone(Positive(p, "radius", 0.5f, at), Positive(p, "height", 1, at),
                                Lod(Count(p, "segments", 16, 3, 64, at), detail, 6));
    }
    if (kind == "capsule") {
        CheckKeys(p, {"radius", "height", "segments", "rings"}, at);
        return Primitives::Capsule(Positive(p, "radius", 0.25f, at), Positive(p, "height", 1, at),
                                   Lod(Count(p, "segments", 16, 3, 64, at), detail, 6),
                                   Lod(Count(p, "rings", 8, 2, 64, at), detail, 4));
    }
    if (kind == "torus") {
        CheckKeys(p, {"radius", "tube", "segments", "sides", "arc"}, at);
        float arc = NumberOr(p, "arc", 360, at);
        // The upper bound is included, as 360 is the default.
        if (arc <= 0 || arc > 360) {
            Fail(at + ".arc", "must be in (0, 360] degrees");
        }
        return Primitives::Torus(Positive(p, "radius", 0.5f, at), Positive(p, "tube", 0.15f, at),
                                 Lod(Count(p, "segments", 20, 3, 96, at), detail, 6),
                                 Lod(Count(p, "sides", 10, 3, 64, at), detail, 4), arc);
    }
    // "group" is named in the list though it has no branch here: ReadPart handles groups itself
    // and never asks for their mesh.
    Fail(where + ".primitive",
         "unknown primitive '" + kind +
             "' (known: box, roundedBox, sphere, cylinder, cone, capsule, torus, group)");
}

// Collects one model from one document. The name set and triangle total run across the whole part
// tree, so a Reader serves a single Read and is then discarded.
class Reader {
public:
    // Deeper trees are surely a mistake, and the reader recurses once per level.
    static constexpr int kMaxDepth = 32;
    // Serves as both result and lookup table: later sections search the parts, parameters and
    // states already stored here.
    Model model;

    // Reads a part and then its children, depth first, so a parent's index is lower than those of
    // its descendants. A top-level part A with children B and C gives A index 0 and parent -1, B
    // index 1 and C index 2, both with parent 0.
    void ReadPart(const json& j, int parent, const std::string& where, int depth = 0) {
        // Top-level parts have depth 0, so depth 32 is still read and 33 is refused.
        if (depth > kMaxDepth) {
            Fail(where, "parts nested more than " + std::to_string(kMaxDepth) + " deep");
        }
        CheckKeys(
            j,
            {"name", "primitive", "params", "position", "rotation", "scale", "color", "children"},
            where);
        // Checked before the part is added, so a model may hold exactly `kMaxParts` parts, groups
        // included.
        if (model.parts.size() >= ModelLoader::kMaxParts) {
            Fail(where, "a model has at most " + std::to_string(ModelLoader::kMaxParts) + " parts");
        }
        ModelPart part;
        const json* name = Field(j, "name");
        if (!name || !name->is_string() || name->get<std::string>().empty()) {
            Fail(where, "every part needs a \"name\"");
        }
        part.name = name->get<std::string>();
        // `insert` reports false for a name already present anywhere in the tree, not just among
        // siblings. Names must be unique because animation tracks find their part by name.
        if (!_names.insert(part.name).second) {
            Fail(where, "part name '" + part.name + "' is used twice");
        }
        const json* primitive = Field(j, "primitive");
        if (!primitive || !primitive->is_string()) {
            Fail(where, "part '" + part.name + "' needs a \"primitive\"");
        }
        part.primitive = primitive->get<std::string>();
        const json* params = Field(j, "params");
        if (part.primitive != "group") {
            for (int level = 0; level < ModelPart::kLevels; ++level) {
                // The table needs one factor per level. A level without its own entry would get 0,
                // which Lod turns into its smallest count.
                const float detail[ModelPart::kLevels] = {1.0f, 0.5f, 0.3f};
                model.meshes.push_back(BuildPrimitive(part.primitive, params ? *params : json(),
                                                      where, detail[level]));
                // Each part with geometry takes consecutive mesh slots, one per level. The index
                // is stored rather than a pointer because `meshes` may reallocate as it grows.
                part.lods[level] = static_cast<int>(model.meshes.size()) - 1;
            }
            part.mesh = part.lods[0];
            // Icons are drawn every frame in software: refuse before the cost is paid.
            _triangles += model.meshes[part.mesh].indices.size() / 3;
            // The total covers full detail only, matching `Model::TriangleCount`; the coarser
            // meshes don't count towards the limit. Reaching the limit exactly is allowed.
            if (_triangles > ModelLoader::kMaxTriangles) {
                Fail(where, "a model has at most " + std::to_string(ModelLoader::kMaxTriangles) +
                                " triangles");
            }
            // The radius is the distance from the part's own origin to its farthest full-detail
            // vertex. It is taken before position and scale are read, so it is in unscaled part
            // units.
            for (Vector3 v : model.meshes[part.mesh].positions) {
                part.radius = std::max(part.radius, v.Length());
            }
        } else if (params) {
            Fail(where + ".params", "a group has no params");
        }
        part.parent = parent;
        part.position = Vec3Or(j, "position", {}, where);
        part.rotation = Vec3Or(j, "rotation", {}, where);
        // A single number scales all axes alike: 2 means the same as [2, 2, 2]. Without the field
        // the part keeps its default scale.
        if (const json* s = Field(j, "scale")) {
            part.scale = s->is_number() ? Vector3::One() * Number(*s, where + ".scale")
                                        : Vec3(*s, where + ".scale");
        }
        if (const json* c = Field(j, "color")) {
            part.color = ParseColor(*c, where + ".color");
        }
        // The part must be stored before its children are read, because they need its index as
        // their parent. The index stays valid while the recursion grows the vector; a reference to
        // the element might not.
        model.parts.push_back(part);
        int index = static_cast<int>(model.parts.size()) - 1;
        if (const json* children = Field(j, "children")) {
            if (!children->is_array()) {
                Fail(where + ".children", "expected an array");
            }
            for (size_t i = 0; i < children->size(); ++i) {
                ReadPart((*children)[i], index, where + ".children[" + std::to_string(i) + "]",
                         depth + 1);
            }
        }
    }

    // Fills the parameter list in document order. Conditions refer to parameters by their position
    // in it, so the order must not change once transitions are read.
    void ReadParameters(const json& list) {
        if (!list.is_array()) {
            Fail("parameters", "expected an array");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = "parameters[" + std::to_string(i) + "]";
            const json& j = list[i];
            CheckKeys(j, {"name", "type", "default"}, where);
            AnimatorParameter p;
            const json* name = Field(j, "name");
            const json* type = Field(j, "type");
            if (!name || !name->is_string() || !type || !type->is_string()) {
                Fail(where, "needs a \"name\" and a \"type\"");
            }
            p.name = name->get<std::string>();
            std::string t = type->get<std::string>();
            if (t == "bool") {
                p.type = AnimatorParameterType::Bool;
            } else if (t == "float") {
                p.type = AnimatorParameterType::Float;
            } else if (t == "trigger") {
                p.type = AnimatorParameterType::Trigger;
            } else {
                Fail(where + ".type", "unknown type '" + t + "' (bool, float, trigger)");
            }
            if (const json* d = Field(j, "default")) {
                // Defaults are stored as floats for all three types: true becomes 1, false 0, and
                // a number is taken as it is, whatever the declared type.
                p.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f)
                                                 : Number(*d, where + ".default");
            }
            model.animation.parameters.push_back(p);
        }
    }

    // Reads one channel of a track. The result is sorted by time and lies within the clip, and an
    // empty array gives an empty channel.
    std::vector<Keyframe> ReadKeys(const json& keys, float length, const std::string& where) {
        if (!keys.is_array()) {
            Fail(where, "expected an array of [time, x, y, z]");
        }
        std::vector<Keyframe> out;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string at = where + "[" + std::to_string(i) + "]";
            const json& k = keys[i];
            if (!k.is_array() || k.size() != 4) {
                Fail(at, "expected [time, x, y, z], found " + k.dump());
            }
            Keyframe key{Number(k[0], at), {Number(k[1], at), Number(k[2], at), Number(k[3], at)}};
            // The small tolerance absorbs rounding in authored times: in a clip of 1 s, a key at
            // 1.00005 passes and one at 1.001 fails.
            if (key.time < 0 || key.time > length + 1e-4f) {
                Fail(at, "key time is outside the clip (0 to " + std::to_string(length) + " s)");
            }
            // Equal times are accepted, so two keys may share a moment. The emptiness test must
            // come first, as `back()` on an empty vector is undefined.
            if (!out.empty() && key.time < out.back().time) {
                Fail(at, "key times must not decrease");
            }
            out.push_back(key);
        }
        return out;
    }

    AnimationClip ReadClip(const json& j, const std::string& where) {
        CheckKeys(j, {"length", "loop", "interpolation", "tracks"}, where);
        AnimationClip clip;
        // The length has to be known before the tracks, since ReadKeys checks key times against
        // it. It defaults to 1 s.
        clip.length = Positive(j, "length", 1, where);
        if (const json* loop = Field(j, "loop")) {
            if (!loop->is_boolean()) {
                Fail(where + ".loop", "expected true or false");
            }
            clip.loop = loop->get<bool>();
        }
        if (const json* interp = Field(j, "interpolation")) {
            // A value that isn't a string is turned into its JSON text, so 5 ends up in the same
            // "unknown interpolation" message as a misspelt name.
            std::string s = interp->is_string() ? interp->get<std::string>() : interp->dump();
            if (s == "linear") {
                clip.interpolation = Interpolation::Linear;
            } else if (s == "smooth") {
                clip.interpolation = Interpolation::Smooth;
            } else {
                Fail(where + ".interpolation",
                     "unknown interpolation '" + s + "' (linear, smooth)");
            }
        }
        if (const json* tracks = Field(j, "tracks")) {
            if (!tracks->is_array()) {
                Fail(where + ".tracks", "expected an array");
            }
            for (size_t i = 0; i < tracks->size(); ++i) {
                std::string at = where + ".tracks[" + std::to_string(i) + "]";
                const json& t = (*tracks)[i];
                CheckKeys(t, {"part", "position", "rotation", "scale"}, at);
                AnimationTrack track;
                const json* part = Field(t, "part");
                if (!part || !part->is_string()) {
                    Fail(at, "needs a \"part\"");
                }
                track.part = part->get<std::string>();
                // The name is resolved to an index once, at load time, which requires the parts to
                // be complete by now.
                track.partIndex = model.FindPart(track.part);
                if (track.partIndex < 0) {
                    Fail(at + ".part", "no part named '" + track.part + "'");
                }
                // The three channels are independent: a track may carry just one, and a missing
                // one stays empty.
                if (const json* k = Field(t, "position")) {
                    track.position = ReadKeys(*k, clip.length, at + ".position");
                }
                if (const json* k = Field(t, "rotation")) {
                    track.rotation = ReadKeys(*k, clip.length, at + ".rotation");
                }
                if (const json* k = Field(t, "scale")) {
                    track.scale = ReadKeys(*k, clip.length, at + ".scale");
                }
                clip.tracks.push_back(std::move(track));
            }
        }
        return clip;
    }

    void ReadStates(const json& list) {
        if (!list.is_array()) {
            Fail("states", "expected an array");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = "states[" + std::to_string(i) + "]";
            const json& j = list[i];
            CheckKeys(j, {"name", "clip", "speed", "behaviours"}, where);
            AnimatorState s;
            const json* name = Field(j, "name");
            if (!name || !name->is_string()) {
                Fail(where, "needs a \"name\"");
            }
            s.name = name->get<std::string>();
            // Compares with the states stored so far. This one is added only at the end of the
            // loop, so it can't clash with itself.
            if (model.animation.FindState(s.name) >= 0) {
                Fail(where, "state name '" + s.name + "' is used twice");
            }
            // Any finite speed is accepted, including 0 and negative values.
            s.speed = NumberOr(j, "speed", 1, where);
            if (const json* clip = Field(j, "clip")) {
                s.clip = ReadClip(*clip, where + ".clip");
            }
            if (const json* b = Field(j, "behaviours")) {
                if (!b->is_array()) {
                    Fail(where + ".behaviours", "expected an array of names");
                }
                for (const json& n : *b) {
                    if (!n.is_string()) {
                        Fail(where + ".behaviours", "expected an array of names");
                    }
                    // Behaviour names are stored as written, without checking that something
                    // answers to them.
                    s.behaviours.push_back(n.get<std::string>());
                }
            }
            model.animation.states.push_back(std::move(s));
        }
    }

    // Turns a state name into its index. With `allowAny`, "*" gives -1, which stands for any
    // state; a name that isn't found is a fault, so -1 never means "missing".
    int StateIndex(const json& v, bool allowAny, const std::string& where) {
        if (!v.is_string()) {
            Fail(where, "expected a state name");
        }
        std::string name = v.get<std::string>();
        if (allowAny && name == "*") {
            return -1;
        }
        int index = model.animation.FindState(name);
        if (index < 0) {
            Fail(where, "no state named '" + name + "'");
        }
        return index;
    }

    // Reads the links between states. States and parameters must already be in the model, because
    // both ends and each condition are stored as indices into those lists.
    void ReadTransitions(const json& list) {
        if (!list.is_array()) {
            Fail("transitions", "expected an array");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = "transitions[" + std::to_string(i) + "]";
            const json& j = list[i];
            CheckKeys(j, {"from", "to", "conditions", "exitTime", "duration"}, where);
            AnimatorTransition t;
            const json* from = Field(j, "from");
            const json* to = Field(j, "to");
            if (!from || !to) {
                Fail(where, "needs \"from\" and \"to\"");
            }
            t.from = StateIndex(*from, true, where + ".from");
            // Only the source may be "*"; a target has to be one definite state.
            t.to = StateIndex(*to, false, where + ".to");
            if (const json* e = Field(j, "exitTime")) {
                // The flag records that the field was present, so an authored exit time of 0
                // differs from having none.
                t.hasExitTime = true;
                t.exitTime = Number(*e, where + ".exitTime");
            }
            t.duration = NumberOr(j, "duration", 0, where);
            if (t.duration < 0) {
                Fail(where + ".duration", "must not be negative");
            }
            if (const json* conditions = Field(j, "conditions")) {
                if (!conditions->is_array()) {
                    Fail(where + ".conditions", "expected an array");
                }
                for (size_t k = 0; k < conditions->size(); ++k) {
                    std::string at = where + ".conditions[" + std::to_string(k) + "]";
                    const json& c = (*conditions)[k];
                    CheckKeys(c, {"parameter", "mode", "threshold"}, at);
                    AnimatorCondition cond;
                    const json* p = Field(c, "parameter");
                    if (!p || !p->is_string()) {
                        Fail(at, "needs a \"parameter\"");
                    }
                    cond.parameter = model.animation.FindParameter(p->get<std::string>());
                    if (cond.parameter < 0) {
                        Fail(at + ".parameter",
                             "no parameter named '" + p->get<std::string>() + "'");
                    }
                    // A condition without a mode is an "if". As with interpolation, a value that
                    // isn't a string is dumped to text and refused as unknown.
                    std::string mode = "if";
                    if (const json* m = Field(c, "mode")) {
                        mode = m->is_string() ? m->get<std::string>() : m->dump();
                    }
                    if (mode == "if") {
                        cond.mode = ConditionMode::If;
                    } else if (mode == "ifNot") {
                        cond.mode = ConditionMode::IfNot;
                    } else if (mode == "greater") {
                        cond.mode = ConditionMode::Greater;
                    } else if (mode == "less") {
                        cond.mode = ConditionMode::Less;
                    } else {
                        Fail(at + ".mode",
                             "unknown mode '" + mode + "' (if, ifNot, greater, less)");
                    }
                    // The threshold is read for each mode, with 0 when it is left out.
                    cond.threshold = NumberOr(c, "threshold", 0, at);
                    t.conditions.push_back(cond);
                }
            }
            // An empty "conditions" array counts as having none. Such a transition would have
            // nothing to decide when it is taken, so it must have an exit time.
            if (t.conditions.empty() && !t.hasExitTime) {
                Fail(where, "a transition needs conditions or an exit time");
            }
            model.animation.transitions.push_back(std::move(t));
        }
    }

    // `light` comes in holding the model's defaults, and each missing field leaves its own
    // untouched: a top light that sets only a colour keeps intensity 0.6. The direction is stored
    // without being normalised.
    void ReadLight(const json& j, DirectionalLight& light, const std::string& where) {
        CheckKeys(j, {"direction", "color", "intensity"}, where);
        light.direction = Vec3Or(j, "direction", light.direction, where);
        // A vector this short gives no usable direction. A small threshold is used because
        // comparing a float length with exactly 0 would let nearly zero vectors through.
        if (light.direction.Length() < 1e-6f) {
            Fail(where + ".direction", "must not be zero");
        }
        if (const json* c = Field(j, "color")) {
            light.color = ParseColor(*c, where + ".color");
        }
        light.intensity = NumberOr(j, "intensity", light.intensity, where);
    }

    // The section order here is fixed and independent of the order in the file: parts come before
    // states, whose tracks name parts, and parameters and states before transitions. Only "parts"
    // is required; the other sections leave the model's defaults in place.
    void Read(const json& root) {
        CheckKeys(root,
                  {"name", "camera", "ambient", "topLight", "bottomLight", "parts", "parameters",
                   "states", "defaultState", "transitions"},
                  "model");
        // A name that isn't a string is passed over rather than refused, and Parse then puts the
        // source name in its place.
        if (const json* n = Field(root, "name"); n && n->is_string()) {
            model.name = n->get<std::string>();
        }
        if (const json* cam = Field(root, "camera")) {
            CheckKeys(*cam, {"position", "target", "fov", "near", "far"}, "camera");
            Camera3D& c = model.camera;
            c.position = Vec3Or(*cam, "position", c.position, "camera");
            c.target = Vec3Or(*cam, "target", c.target, "camera");
            c.fovY = NumberOr(*cam, "fov", c.fovY, "camera");
            c.zNear = NumberOr(*cam, "near", c.zNear, "camera");
            c.zFar = NumberOr(*cam, "far", c.zFar, "camera");
            // The limits are tested after all camera fields are read, so authored values are
            // checked together with the defaults of missing ones: a "near" beyond the default far
            // plane is refused. Both ends of the field-of-view range are excluded.
            if (c.fovY <= 1 || c.fovY >= 170) {
                Fail("camera.fov", "must be between 1 and 170 degrees");
            }
            if (c.zNear <= 0 || c.zFar <= c.zNear) {
                Fail("camera", "needs 0 < near < far");
            }
        }
        if (const json* a = Field(root, "ambient")) {
            model.ambient = ParseColor(*a, "ambient");
        }
        if (const json* l = Field(root, "topLight")) {
            ReadLight(*l, model.topLight, "topLight");
        }
        if (const json* l = Field(root, "bottomLight")) {
            ReadLight(*l, model.bottomLight, "bottomLight");
        }
        const json* parts = Field(root, "parts");
        if (!parts || !parts->is_array() || parts->empty()) {
            Fail("parts", "a model needs a non-empty \"parts\" array");
        }
        for (size_t i = 0; i < parts->size(); ++i) {
            // Top-level parts get parent -1, and a model may have several of them.
            ReadPart((*parts)[i], -1, "parts[" + std::to_string(i) + "]");
        }
        if (const json* p = Field(root, "parameters")) {
            ReadParameters(*p);
        }
        if (const json* s = Field(root, "states")) {
            ReadStates(*s);
        }
        if (const json* d = Field(root, "defaultState")) {
            // Runs after the states are read, since the name must match one of them. "*" has no
            // special meaning here.
            model.animation.defaultState = StateIndex(*d, false, "defaultState");
        }
        if (const json* t = Field(root, "transitions")) {
            ReadTransitions(*t);
        }
    }

private:
    // Part names seen so far in the whole tree.
    std::set<std::string> _names;
    size_t _triangles = 0;
};

}  // namespace

std::shared_ptr<const Model> ModelLoader::Parse(std::string_view text, std::string_view sourceName,
                                                std::string* error) {
    // Each failure in Parse goes through here: the line is logged even when the caller passes no
    // `error`, and a caller that does gets the same text.
    auto report = [&](const std::string& message) {
        std::string line = "Model '" + std::string(sourceName) + "': " + message;
        Log::Error(line);
        if (error) {
            *error = line;
        }
        return nullptr;
    };
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value,
    // which must be tested before use.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return report("not valid JSON");
    }
    Reader reader;
    try {
        reader.Read(root);
    } catch (const Fault& fault) {
        // Catches errors raised by the JSON library itself, for which no document path is known.
        return report(fault.message);
    } catch (const json::exception& e) {
        return report(std::string("malformed value (") + e.what() + ")");
    }
    // An absent or empty name falls back to the source name, which for LoadFile is the file name
    // with its extension, such as "Cow.json".
    if (reader.model.name.empty()) {
        reader.model.name = std::string(sourceName);
    }
    return std::make_shared<const Model>(std::move(reader.model));
}

// Reads the file under a size limit and hands the text to Parse. Read failures are logged and
// reported here, content faults in Parse, so a failed load is reported once.
std::shared_ptr<const Model> ModelLoader::LoadFile(const std::filesystem::path& path,
                                                   std::string* error) {
    std::string why;
    auto text = RegularFile::Read(path, kMaxFileBytes, why);
    if (!text) {
        std::string line = "Model file " + why;
        Log::Error(line);
        if (error) {
            *error = line;
        }
        return nullptr;
    }
    return Parse(*text, path.filename().string(), error);
}

}  // namespace Engine
