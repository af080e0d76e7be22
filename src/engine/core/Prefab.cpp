/*
 * Turns JSON templates and scene files into trees of game objects. BuildTemplate and BuildNode
 * call each other: a node creates an object, fills its components and builds its children, or
 * hands over to a nested template. References between objects are resolved only after a template's
 * tree exists, through the fixups collected in its CodecContext. RunBuild holds activation back
 * while this goes on, and the public functions then call ActivateTree on the finished result.
 * Errors are logged and collected, and most of them skip just the affected part.
 */
#include "engine/core/Prefab.h"

#include <map>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// Other keys are reported, but the node is still built.
const std::set<std::string> kNodeKeys = {"name", "active", "components", "children", "template"};
// Counts the outermost template too. It also stops a template that contains itself, which would
// otherwise recurse without end.
constexpr int kMaxNesting = 16;
// Authored trees are under ten levels deep; a deeper one is broken, and building it recurses
// once per level.
constexpr int kMaxObjectDepth = 64;

// Authored strings of a node; a value of another kind reads as the fallback (and is reported by
// the field readers where it matters), never as an exception.
std::string StringOf(const nlohmann::json& node, const char* key, const std::string& fallback) {
    if (!node.is_object()) {
        return fallback;
    }
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// State of one build, shared by reference with every nested template. Object depth therefore keeps
// counting across template borders, while each template has its own CodecContext.
struct Build {
    std::vector<std::string>* errors;
    std::vector<std::string> collected;
    int depth = 0;
    int objectDepth = 0;

    void Report(const std::string& message) {
        Log::Error(message);
        collected.push_back(message);
    }
};

GameObject* BuildTemplate(const TemplateAsset& asset, GameObject* parent, Build& build);

// Returns null when the node was refused. The shape checks come before GameObject::Create, so a
// refused node leaves no empty object behind.
GameObject* BuildNode(const nlohmann::json& node, GameObject* parent, CodecContext& ctx,
                      Build& build, const std::string& path) {
    if (!node.is_object()) {
        build.Report(ctx.file + ": " + path + ": expected an object node");
        return nullptr;
    }
    // The root is at depth 0, so depths 0 to 63 are accepted and 64 is refused. Only the start of
    // the path is printed, because it grows with every level.
    if (build.objectDepth >= kMaxObjectDepth) {
        build.Report(ctx.file + ": " + path.substr(0, 200) + "...: objects nested more than " +
                     std::to_string(kMaxObjectDepth) + " deep");
        return nullptr;
    }
    // The loops further down take these two to be arrays.
    for (const char* list : {"components", "children"}) {
        if (node.contains(list) && !node[list].is_array()) {
            build.Report(ctx.file + ": " + path + ": \"" + list + "\" must be an array");
            return nullptr;
        }
    }
    for (auto& [key, value] : node.items()) {
        if (!kNodeKeys.contains(key)) {
            build.Report(ctx.file + ": " + path + ": unknown key \"" + key + "\"");
        }
    }
    if (node.contains("name") && !node["name"].is_string()) {
        build.Report(ctx.file + ": " + path + ": \"name\" must be a string");
    }
    if (node.contains("template")) {
        const auto& key = node["template"];
        std::shared_ptr<const TemplateAsset> nested;
        // Get runs only when the key is a string; the assignment sits inside the condition for
        // that reason.
        if (!key.is_string() || !(nested = Prefab::Get(key.get<std::string>()))) {
            build.Report(ctx.file + ": " + path + ": template " + key.dump() + " not found");
            return nullptr;
        }
        if (build.depth >= kMaxNesting) {
            build.Report(ctx.file + ": " + path + ": templates nested too deeply");
            return nullptr;
        }
        // On a node with "template", only "name" and "active" are applied on top of the nested
        // result; "components" and "children" beside it are not read.
        GameObject* object = BuildTemplate(*nested, parent, build);
        if (object && node.contains("name") && node["name"].is_string()) {
            object->SetName(node["name"].get<std::string>());
        }
        if (object && node.contains("active") && node["active"].is_boolean()) {
            object->SetActive(node["active"].get<bool>());
        }
        return object;
    }
    std::string name = StringOf(node, "name", "GameObject");
    GameObject* object = GameObject::Create(name, parent);
    if (node.contains("active")) {
        // A value that is not a boolean counts as active.
        object->SetActive(node["active"].is_boolean() ? node["active"].get<bool>() : true);
    }
    ctx.objectPath = path;
    if (node.contains("components")) {
        for (const auto& comp : node["components"]) {
            std::string typeName = StringOf(comp, "type", "");
            const TypeInfo* type = TypeRegistry::Find(typeName);
            // A type without a factory cannot be created, so it is reported like an unknown one.
            // The object keeps its other components.
            if (!type || !type->factory) {
                build.Report(ctx.file + ": " + path + ": unknown component type \"" + typeName +
                             "\"");
                continue;
            }
            Component* component = object->AddComponent(*type);
            if (!component) {
                continue;
            }
            ctx.objectPath = path + ":" + typeName;
            FieldVisitor reader = FieldVisitor::Reader(comp, ctx, true);
            component->Reflect(reader);
            // "type" was consumed above and not by Reflect, so it is named here as expected.
            reader.ReportUnknown({"type"});
            ctx.objectPath = path;
        }
    }
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            // The "?" appears only in error paths such as "Root/?"; the object itself is then
            // called "GameObject".
            std::string childName = StringOf(child, "name", "?");
            ++build.objectDepth;
            // The result is ignored on purpose: a refused child is already reported, and its
            // siblings are still built.
            BuildNode(child, object, ctx, build, path + "/" + childName);
            --build.objectDepth;
        }
    }
    return object;
}

// Works in two steps: build the whole tree, then run the fixups, so a field can refer to an object
// authored later in the same template. A nested template resolves relative paths from its own
// root.
GameObject* BuildTemplate(const TemplateAsset& asset, GameObject* parent, Build& build) {
    CodecContext ctx;
    ctx.file = asset.key;
    ++build.depth;
    std::string rootName = StringOf(asset.root, "name", "?");
    GameObject* root = BuildNode(asset.root, parent, ctx, build, rootName);
    --build.depth;
    Handle<GameObject> rootHandle(root);
    // Holds a handle and not a plain pointer, so paths resolve to null when the root was refused
    // or has since been destroyed.
    ctx.resolveObject = [rootHandle](const std::string& p) -> GameObject* {
        GameObject* r = rootHandle.Get();
        if (!r) {
            return nullptr;
        }
        if (p == "." || p.empty()) {
            return r;
        }
        if (p.front() == '/') {
            // "/Root/Child": a path from a root of the scene being built.
            size_t slash = p.find('/', 1);
            // For "/Arena/Door" the second slash is at 6, so the root name is substr(1, 5) =
            // "Arena" and "Door" is searched below it. "/Arena" has no second slash and returns
            // the root itself.
            std::string rootName = p.substr(1, slash == std::string::npos ? slash : slash - 1);
            GameObject* sceneRoot = r->GetScene() ? r->GetScene()->FindRoot(rootName) : nullptr;
            if (!sceneRoot || slash == std::string::npos) {
                return sceneRoot;
            }
            return sceneRoot->Find(p.substr(slash + 1));
        }
        return r->Find(p);
    };
    // Runs after resolveObject is set and before the errors are passed on, so errors added by a
    // fixup are reported as well.
    for (auto& fixup : ctx.fixups) {
        fixup();
    }
    for (auto& e : ctx.errors) {
        build.Report(e);
    }
    return root;
}

// Entries stay until the process ends, so a file changed after its first successful load is not
// read again through Get.
std::map<std::string, std::shared_ptr<const TemplateAsset>>& Cache() {
    static std::map<std::string, std::shared_ptr<const TemplateAsset>> cache;
    return cache;
}

GameObject* RunBuild(const std::function<GameObject*(Build&)>& body,
                     std::vector<std::string>* errors) {
    Runtime& runtime = Runtime::Current();
    Build build{errors, {}, 0};
    // While this is above zero, Lifecycle::ActivateTree returns at once and no Awake sees a
    // half-built tree. It is a counter because builds can nest.
    ++runtime.constructionDepth;
    GameObject* root = body(build);
    --runtime.constructionDepth;
    if (errors) {
        // Appended, so entries the caller already had are kept.
        errors->insert(errors->end(), build.collected.begin(), build.collected.end());
    }
    return root;
}

}  // namespace

std::shared_ptr<const TemplateAsset> Prefab::Parse(const std::string& key, std::string& error) {
    auto text = Content::ReadText(key, &error, 4u << 20);
    if (!text) {
        return nullptr;
    }
    auto asset = std::make_shared<TemplateAsset>();
    asset->key = key;
    // The last argument turns exceptions off; bad input gives a discarded value, tested next. Only
    // the syntax is checked here, and BuildNode checks the structure.
    asset->root = nlohmann::json::parse(*text, nullptr, false);
    if (asset->root.is_discarded()) {
        error = key + ": not valid JSON";
        return nullptr;
    }
    return asset;
}

std::shared_ptr<const TemplateAsset> Prefab::Get(const std::string& key) {
    auto it = Cache().find(key);
    if (it != Cache().end()) {
        return it->second;
    }
    std::string error;
    auto asset = Parse(key, error);
    // Failures are not cached, so the next request tries the file again and logs again.
    if (!asset) {
        Log::Error("Template " + key + ": " + error);
        return nullptr;
    }
    Cache()[key] = asset;
    return asset;
}

GameObject* Prefab::Instantiate(const TemplateAsset& asset, GameObject* parent,
                                std::vector<std::string>* errors) {
    GameObject* root =
        RunBuild([&](Build& build) { return BuildTemplate(asset, parent, build); }, errors);
    // Inside another build the activation is left to the outermost one. Under an inactive parent
    // nothing runs yet.
    if (root && Runtime::Current().constructionDepth == 0 && root->ActiveInHierarchy()) {
        Lifecycle::ActivateTree(*root);
    }
    return root;
}

GameObject* Prefab::Instantiate(const std::string& key, GameObject* parent,
                                std::vector<std::string>* errors) {
    auto asset = Get(key);
    if (!asset) {
        if (errors) {
            errors->push_back("template " + key + " not found");
        }
        return nullptr;
    }
    return Instantiate(*asset, parent, errors);
}

bool Prefab::LoadSceneContent(const std::string& key, Scene& scene,
                              std::vector<std::string>* errors) {
    std::string error;
    auto text = Content::ReadText(key, &error, 4u << 20);
    nlohmann::json file = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // The order matters: a missing text or a non-object is ruled out before "objects" is looked
    // up.
    if (!text || file.is_discarded() || !file.is_object() || !file.contains("objects") ||
        !file["objects"].is_array()) {
        std::string message = key + ": " + (text ? "not a scene file" : error);
        Log::Error(message);
        if (errors) {
            errors->push_back(message);
        }
        return false;
    }
    (void)scene;  // objects are created in the active scene, which the caller made `scene`
    std::vector<GameObject*> roots;
    RunBuild(
        [&](Build& build) -> GameObject* {
            for (const auto& node : file["objects"]) {
                // Each root is built as a template of its own under the scene's key, so errors
                // name the scene file and "." means that root.
                TemplateAsset asset{key, node};
                if (GameObject* root = BuildTemplate(asset, nullptr, build)) {
                    roots.push_back(root);
                }
            }
            // There are several roots, so they are gathered in the vector instead of being
            // returned.
            return nullptr;
        },
        errors);
    // Awake runs root by root in authored order: the service locator comes first in a scene.
    for (GameObject* root : roots) {
        Handle<GameObject> h(root);
        if (h && root->ActiveInHierarchy()) {
            Lifecycle::ActivateTree(*root);
        }
    }
    // True means that the file had a usable "objects" array; single nodes may still have failed,
    // which shows in errors.
    return true;
}

}  // namespace Engine
