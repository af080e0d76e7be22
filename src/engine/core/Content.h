#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// The content roots: folders searched in order for an asset key (a relative path such as
/// "scenes/Main.json"). Generated content (the build folder) comes before authored content.
class Content {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    /// From GW_CONTENT_DIRS (colon-separated) when set, else the given defaults.
    static void InitRoots(const std::vector<std::filesystem::path>& defaults);
    static const std::vector<std::filesystem::path>& Roots();

    /// Why a key is refused, or empty when it is acceptable: keys stay inside the roots.
    static std::string CheckKey(const std::string& key);
    /// The file of a key, or none (with `error` set) when refused or missing.
    static std::optional<std::filesystem::path> Resolve(const std::string& key,
                                                        std::string* error = nullptr);
    static bool Exists(const std::string& key) { return Resolve(key).has_value(); }
    /// Reads a whole file of at most `maxBytes`.
    static std::optional<std::string> ReadText(const std::string& key, std::string* error,
                                               size_t maxBytes = 16u << 20);
    /// Every key under a folder key, recursively, sorted, across all roots.
    static std::vector<std::string> List(const std::string& folderKey,
                                         const std::string& extension = "");
};

}  // namespace Engine
