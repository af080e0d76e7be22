#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render3d/Model.h"

namespace Engine {

/// Finds and caches models by content key ("models/Cow.json"). Keys are relative paths under a
/// content root; the roots come from GW_CONTENT_DIRS (colon-separated, first match wins) unless
/// given explicitly. Keys that would leave the root are refused.
class ModelLibrary {
public:
    /// Roots from GW_CONTENT_DIRS (empty when unset).
    ModelLibrary();
    explicit ModelLibrary(std::vector<std::filesystem::path> roots);

    /// The shared model, or null after an error line in the log.
    std::shared_ptr<const Model> Load(std::string_view key);
    std::optional<std::filesystem::path> Resolve(std::string_view key) const;
    const std::vector<std::filesystem::path>& Roots() const { return _roots; }

    static std::vector<std::filesystem::path> RootsFromEnvironment();
    static bool IsSafeKey(std::string_view key);

private:
    std::vector<std::filesystem::path> _roots;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> _cache;
};

}  // namespace Engine
