#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Gigglewick::Testing {

/// Test-only templates and catalogues in a content root of this process, found before the
/// app's own. Keys start with "menutest/".
class MenuTestContent {
public:
    /// Adds the root to the content roots (call once a world exists).
    static void Mount();
    static void Write(const std::string& key, const nlohmann::json& value);
    /// The authored JSON of an app template, to derive test variants from.
    static nlohmann::json AppTemplate(const std::string& key);
    /// The first component of `type` in a template node.
    static nlohmann::json& Component(nlohmann::json& node, const std::string& type);
};

}  // namespace Gigglewick::Testing
