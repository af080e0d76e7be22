#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

/// A list of folders that content keys resolve against, searched in order; the first folder
/// that holds the key wins, so build-time output can shadow authored sources. Unlike the
/// engine-wide `Content` roots, a list can be given per cache (tests, tools); the key rules are
/// the same (`Content::CheckKey`): a key that is empty, absolute or has a ".." part is refused
/// with an error, so no content can reach outside its roots.
class ContentRoots {
public:
    ContentRoots() = default;
    explicit ContentRoots(std::vector<std::filesystem::path> roots);
    /// Roots from GW_CONTENT_DIRS (colon-separated) when it is set, else the engine's
    /// `Content::Roots()` (what the app configured at start).
    static ContentRoots FromEnvironment();

    static bool IsSafeKey(std::string_view key);
    /// The file of `key` in the first root that has it. Unsafe keys log an error; missing
    /// files return nothing quietly (callers say what was missing).
    std::optional<std::filesystem::path> Resolve(std::string_view key) const;
    const std::vector<std::filesystem::path>& Roots() const { return _roots; }

private:
    std::vector<std::filesystem::path> _roots;
};

}  // namespace Engine
