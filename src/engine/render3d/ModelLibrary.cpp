/*
 * Maps content keys to files under an ordered list of roots and keeps each loaded model for later
 * calls. Loading tries the cache, then the key check, then the roots in order, then the parser.
 * Only successes enter the cache, so a missing or faulty file is tried again on the next call.
 */
#include "engine/render3d/ModelLibrary.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render3d/ModelLoader.h"

namespace Engine {

ModelLibrary::ModelLibrary() : _roots(RootsFromEnvironment()) {}

ModelLibrary::ModelLibrary(std::vector<std::filesystem::path> roots) : _roots(std::move(roots)) {}

std::vector<std::filesystem::path> ModelLibrary::RootsFromEnvironment() {
    std::vector<std::filesystem::path> roots;
    const char* env = std::getenv("GW_CONTENT_DIRS");
    if (!env) {
        return roots;
    }
    std::string_view rest(env);
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        // Without a further colon, `substr(0, npos)` takes the whole rest. Empty items are
        // skipped: "a::b" gives a and b.
        std::string_view item = rest.substr(0, colon);
        if (!item.empty()) {
            roots.emplace_back(std::string(item));
        }
        if (colon == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(colon + 1);
    }
    return roots;
}

bool ModelLibrary::IsSafeKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.front() == '\\') {
        return false;
    }
    std::filesystem::path p{std::string(key)};
    // Only a whole component equal to ".." is refused: "models/../x" fails, "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return !p.has_root_path();
}

std::optional<std::filesystem::path> ModelLibrary::Resolve(std::string_view key) const {
    if (!IsSafeKey(key)) {
        return std::nullopt;
    }
    for (const auto& root : _roots) {
        std::filesystem::path candidate = root / std::string(key);
        std::error_code ec;
        // The error-code overload makes an unreadable path count as no match instead of throwing,
        // so the next root is tried.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::shared_ptr<const Model> ModelLibrary::Load(std::string_view key) {
    if (auto it = _cache.find(key); it != _cache.end()) {
        return it->second;
    }
    if (!IsSafeKey(key)) {
        Log::Error("Model key '" + std::string(key) + "' leaves the content root; refused");
        return nullptr;
    }
    auto path = Resolve(key);
    if (!path) {
        Log::Error("Model '" + std::string(key) + "' not found under any content root");
        return nullptr;
    }
    auto model = ModelLoader::LoadFile(*path);
    if (model) {
        _cache.emplace(std::string(key), model);
    }
    return model;
}

}  // namespace Engine
