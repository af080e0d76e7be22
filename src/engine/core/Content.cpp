/*
 * Maps asset keys to files by trying each content root in order, and reads or lists what it finds.
 * Resolve checks the key before touching the disk, and ReadText goes through it, so both refuse
 * the same keys.
 */
#include "engine/core/Content.h"

#include "engine/core/RegularFile.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace Engine {
namespace fs = std::filesystem;
namespace {
std::vector<fs::path>& RootList() {
    static std::vector<fs::path> roots;
    return roots;
}
}  // namespace

void Content::SetRoots(std::vector<fs::path> roots) {
    RootList() = std::move(roots);
}

void Content::InitRoots(const std::vector<fs::path>& defaults) {
    // A variable that is set but empty counts as unset. Empty items are skipped, so "a::b" gives
    // the roots a and b.
    if (const char* env = std::getenv("GW_CONTENT_DIRS"); env && *env) {
        std::vector<fs::path> roots;
        std::stringstream list(env);
        std::string item;
        while (std::getline(list, item, ':')) {
            if (!item.empty()) {
                roots.emplace_back(item);
            }
        }
        SetRoots(std::move(roots));
    } else {
        SetRoots(defaults);
    }
}

const std::vector<fs::path>& Content::Roots() {
    return RootList();
}

std::string Content::CheckKey(const std::string& key) {
    if (key.empty()) {
        return "empty asset key";
    }
    fs::path p(key);
    if (p.is_absolute() || key.front() == '/' || key.find('\\') != std::string::npos) {
        return "asset key \"" + key + "\" is not a relative path";
    }
    for (const auto& part : p) {
        // Whole path parts are compared: "a..b" passes, while "a/../b" is refused even though it
        // would stay inside the root.
        if (part == "..") {
            return "asset key \"" + key + "\" leaves the content root";
        }
    }
    return {};
}

std::optional<fs::path> Content::Resolve(const std::string& key, std::string* error) {
    std::string refused = CheckKey(key);
    if (!refused.empty()) {
        if (error) {
            *error = refused;
        }
        return std::nullopt;
    }
    // The first root that has the file wins, so an earlier root overrides later ones. With the
    // error code, a path that cannot be queried counts as missing instead of throwing.
    for (const fs::path& root : RootList()) {
        fs::path candidate = root / key;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    if (error) {
        *error = "no asset with key \"" + key + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> Content::ReadText(const std::string& key, std::string* error,
                                             size_t maxBytes) {
    auto path = Resolve(key, error);
    if (!path) {
        return std::nullopt;
    }
    std::string why;
    auto text = RegularFile::Read(*path, maxBytes, why);
    if (!text && error) {
        *error = "asset \"" + key + "\" (" + why + ")";
    }
    return text;
}

std::vector<std::string> Content::List(const std::string& folderKey, const std::string& extension) {
    // The set sorts the keys and merges a key found under several roots into one.
    std::set<std::string> keys;
    if (!CheckKey(folderKey).empty()) {
        return {};
    }
    for (const fs::path& root : RootList()) {
        std::error_code ec;
        fs::path folder = root / folderKey;
        if (!fs::is_directory(folder, ec)) {
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() &&
                (extension.empty() || it->path().extension() == extension)) {
                // Keys are relative to the root, not to the listed folder, so they can be passed
                // straight to Resolve.
                keys.insert(fs::relative(it->path(), root).generic_string());
            }
        }
    }
    return {keys.begin(), keys.end()};
}

}  // namespace Engine
