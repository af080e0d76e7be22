#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Scene;

/// A parsed template: the JSON description of an object tree.
///   { "name": "Card", "active": true,
///     "components": [ { "type": "Image", "color": "#FF8800" } ],
///     "children": [ { ... }, { "template": "templates/Badge.json", "name": "Badge" } ] }
/// Component fields are read through the class's Reflect function. Object references are
/// paths relative to the template's root ("." is the root itself).
struct TemplateAsset {
    static const char* AssetType() { return "Template"; }
    std::string key;
    nlohmann::json root;
};

/// Builds copies of templates and the content of scene files.
class Prefab {
public:
    /// Parses a template file; null with `error` set when it is missing or not JSON.
    static std::shared_ptr<const TemplateAsset> Parse(const std::string& key, std::string& error);
    /// The parsed template of a key, from a cache (templates are small and immutable).
    static std::shared_ptr<const TemplateAsset> Get(const std::string& key);

    /// Builds a fresh copy under `parent` (null: a root of the active scene). Problems (unknown
    /// types or fields, wrong kinds, unresolved references) are logged with file, object path
    /// and field, and collected into `errors` when given; the copy is still built around them.
    /// Awake and OnEnable run after the whole copy exists and its references are resolved.
    static GameObject* Instantiate(const TemplateAsset& asset, GameObject* parent,
                                   std::vector<std::string>* errors = nullptr);
    static GameObject* Instantiate(const std::string& key, GameObject* parent,
                                   std::vector<std::string>* errors = nullptr);

    /// Scene files: { "name": "Main", "objects": [ node, ... ] }.
    static bool LoadSceneContent(const std::string& key, Scene& scene,
                                 std::vector<std::string>* errors = nullptr);
};

}  // namespace Engine
