/*
 * Turns content keys into file paths by trying a list of root folders in order, after checking
 * that the key is acceptable.
 */
#include "engine/render/ContentRoots.h"

#include <cstdlib>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace Engine {

ContentRoots::ContentRoots(std::vector<std::filesystem::path> roots) : _roots(std::move(roots)) {}

ContentRoots ContentRoots::FromEnvironment() {
    const char* env = std::getenv("GW_CONTENT_DIRS");
    // An empty variable counts as unset.
    if (!env || !*env) {
        return ContentRoots(Content::Roots());
    }
    std::vector<std::filesystem::path> roots;
    std::string_view rest = env;
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        std::string_view part = rest.substr(0, colon);
        // Empty parts are skipped, so "a::b:" gives the roots a and b; a value of just ":" gives
        // no roots at all.
        if (!part.empty()) {
            roots.emplace_back(std::string(part));
        }
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return ContentRoots(std::move(roots));
}

bool ContentRoots::IsSafeKey(std::string_view key) {
    // A NUL would end the path early at the system call, so the file opened would not be the one
    // the key names.
    return key.find('\0') == std::string_view::npos && Content::CheckKey(std::string(key)).empty();
}

std::optional<std::filesystem::path> ContentRoots::Resolve(std::string_view key) const {
    if (!IsSafeKey(key)) {
        Log::Error("Content key '" + std::string(key) +
                   "' refused: keys are relative paths inside the content roots");
        return std::nullopt;
    }
    for (const auto& root : _roots) {
        // With an error code the check does not throw; a root that cannot be read counts as not
        // having the file, and the next one is tried.
        std::error_code ec;
        auto path = root / std::filesystem::path(std::string(key));
        if (std::filesystem::is_regular_file(path, ec)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
