/*
 * Gives menu tests a content root of their own in the temp directory, named after the process id
 * so that parallel runs don't share files. Mount puts this root ahead of the app's, Write fills
 * it, and AppTemplate and Component fetch and pick apart the JSON to be varied and written back.
 */
#include "tests/menu/MenuTestContent.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Prefab.h"

namespace Gigglewick::Testing {

namespace {
std::filesystem::path Root() {
    // Never freed, so it outlives the exit handler that removes the folder.
    static const std::filesystem::path* root = new std::filesystem::path(
        std::filesystem::temp_directory_path() / ("gw_menu_content_" + std::to_string(::getpid())));
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*root, ec);
        });
        return true;
    }();
    (void)cleanup;
    return *root;
}
}  // namespace

void MenuTestContent::Mount() {
    auto roots = Engine::Content::Roots();
    roots.insert(roots.begin(), Root());
    Engine::Content::SetRoots(roots);
}

// Replaces an existing file; the temporary stream closes at the end of its statement, so the JSON
// is on disk on return.
void MenuTestContent::Write(const std::string& key, const nlohmann::json& value) {
    const auto path = Root() / key;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << value.dump(2);
}

nlohmann::json MenuTestContent::AppTemplate(const std::string& key) {
    auto asset = Engine::Prefab::Get(key);
    return asset ? asset->root : nlohmann::json::object();
}

nlohmann::json& MenuTestContent::Component(nlohmann::json& node, const std::string& type) {
    for (auto& component : node["components"]) {
        if (component.value("type", "") == type) {
            return component;
        }
    }
    // One scratch object serves every miss and is emptied each time, so edits to it don't reach
    // `node`.
    static nlohmann::json none;
    none = nlohmann::json::object();
    return none;
}

}  // namespace Gigglewick::Testing
