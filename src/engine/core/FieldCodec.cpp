/*
 * Reads JSON values into typed fields and gathers errors in the context instead of stopping at the
 * first. A value of the wrong kind leaves the field as it was. References to objects are queued as
 * fixups, to be resolved when those are run.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace Engine {

std::string CodecContext::Where() const {
    std::string where = file + ": " + objectPath;
    std::string field;
    for (const auto& part : fieldPath) {
        // Index parts attach without a dot: "items", "[2]", "name" becomes items[2].name.
        if (!field.empty() && part.front() != '[') {
            field += ".";
        }
        field += part;
    }
    return field.empty() ? where : where + ": field \"" + field + "\"";
}

void CodecContext::Error(const std::string& message) {
    errors.push_back(Where() + ": " + message);
}

void FieldCodec<bool>::Read(const nlohmann::json& j, bool& v, CodecContext& ctx) {
    if (j.is_boolean()) {
        v = j.get<bool>();
    } else {
        ctx.Error("expected a boolean, found " + std::string(j.type_name()));
    }
}

void FieldCodec<std::string>::Read(const nlohmann::json& j, std::string& v, CodecContext& ctx) {
    if (j.is_string()) {
        v = j.get<std::string>();
    } else if (j.is_null() && !ctx.strict) {
        v.clear();
    } else {
        ctx.Error("expected a string, found " + std::string(j.type_name()));
    }
}

void FieldCodec<AssetKey>::Read(const nlohmann::json& j, AssetKey& v, CodecContext& ctx) {
    if (j.is_null()) {
        v.key.clear();
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected an asset key, found " + std::string(j.type_name()));
        return;
    }
    v.key = j.get<std::string>();
    std::string error;
    // An unresolved key is reported yet stays in the field; an empty key is allowed and means no
    // asset.
    if (!v.key.empty() && !Content::Resolve(v.key, &error)) {
        ctx.Error(error);
    }
}

namespace {
// Can fail after writing some of the numbers, so callers read into a local array and copy it only
// on success.
bool ReadFloats(const nlohmann::json& j, float* out, size_t min, size_t max, CodecContext& ctx) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
        ctx.Error("expected an array of " + std::to_string(min) +
                  (min == max ? "" : " to " + std::to_string(max)) + " numbers, found " + j.dump());
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected numbers, found " + j.dump());
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

void FieldCodec<Vector2>::Read(const nlohmann::json& j, Vector2& v, CodecContext& ctx) {
    float f[2];
    if (ReadFloats(j, f, 2, 2, ctx)) {
        v = {f[0], f[1]};
    }
}

void FieldCodec<Vector3>::Read(const nlohmann::json& j, Vector3& v, CodecContext& ctx) {
    // The third number is optional and defaults to 0: [1, 2] reads as (1, 2, 0).
    float f[3] = {0, 0, 0};
    if (ReadFloats(j, f, 2, 3, ctx)) {
        v = {f[0], f[1], f[2]};
    }
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, CodecContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#' && Color::FromHex(std::string_view(s).substr(1), v)) {
            return;
        }
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        return;
    }
    // Alpha starts at 1, so an array of three numbers gives an opaque colour.
    float f[4] = {1, 1, 1, 1};
    if (ReadFloats(j, f, 3, 4, ctx)) {
        v = {f[0], f[1], f[2], f[3]};
    }
}

void ResolveReference(const std::string& path, CodecContext& ctx,
                      const std::function<bool(GameObject*)>& assign) {
    // The location is taken now, because the field path will have moved on by the time the fixup
    // runs.
    std::string where = ctx.Where();
    // The context is captured by reference, so it must outlive its fixups and stay at the same
    // address. resolveObject is looked up only when the fixup runs, so it can be set after
    // reading.
    ctx.fixups.push_back([path, where, &ctx, assign] {
        GameObject* object = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
        if (!object) {
            ctx.errors.push_back(where + ": reference \"" + path + "\" does not resolve");
        } else if (!assign(object)) {
            ctx.errors.push_back(where + ": object \"" + path +
                                 "\" has no component of the field's type");
        }
    });
}

}  // namespace Engine
