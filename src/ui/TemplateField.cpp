/*
 * Walks a template's JSON to the root's component list and returns an integer field from it. Roots
 * that name another template are followed first, and any missing or mistyped piece ends the search
 * with nothing.
 */
#include "ui/TemplateField.h"

namespace Velvik::Core::Services::UI {

std::optional<long long> TemplateField::RootInteger(const Engine::TemplateAsset& asset,
                                                    const Engine::TypeInfo& base,
                                                    const char* field) {
    const nlohmann::json* node = &asset.root;
    // Keeps the nested asset alive while node points into its JSON.
    std::shared_ptr<const Engine::TemplateAsset> nested;
    // Bounded like the template builder's own nesting.
    for (int depth = 0; depth < 16 && node->is_object(); ++depth) {
        // A nested reference takes precedence: components listed beside it are not looked at.
        if (node->contains("template") && (*node)["template"].is_string()) {
            nested = Engine::Prefab::Get((*node)["template"].get<std::string>());
            if (!nested) {
                return std::nullopt;
            }
            node = &nested->root;
            continue;
        }
        auto components = node->find("components");
        if (components == node->end() || !components->is_array()) {
            return std::nullopt;
        }
        for (const auto& c : *components) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                continue;
            }
            const Engine::TypeInfo* type = Engine::TypeRegistry::Find(c["type"].get<std::string>());
            if (!type || !type->IsA(base)) {
                continue;
            }
            auto value = c.find(field);
            if (value != c.end() && value->is_number_integer()) {
                return value->get<long long>();
            }
            // The first component of a matching class decides; later ones are not tried when its
            // field is absent or not an integer.
            return std::nullopt;
        }
        return std::nullopt;
    }
    // Reached when a root is not an object or the nesting is too deep: a root 15 references away
    // is still read, one 16 away is not.
    return std::nullopt;
}

}  // namespace Velvik::Core::Services::UI
