#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DTools {

/// The app's built-in text resources by name. A resource "Localization" is the file
/// `localization/Localization.xml` under the first content folder that has it; the folders come
/// from GW_CONTENT_DIRS (colon-separated) unless the app sets them. Texts registered in memory
/// take precedence over files, which lets tests and tools supply a dictionary without a file.
/// Main thread only.
class BuiltInResources {
public:
    /// Larger resources are refused: a dictionary of this app is a few hundred kilobytes.
    static constexpr size_t MaxBytes = 4u * 1024u * 1024u;

    /// The resource's text, or nothing (with an error in the log) when it is missing, too
    /// large or its name would leave the content folders.
    static std::optional<std::string> ReadText(std::string_view name);

    static void Register(std::string_view name, std::string text);
    static void Unregister(std::string_view name);
    static void UnregisterAll();

    static void SetSearchDirs(std::vector<std::filesystem::path> dirs);
    /// Back to GW_CONTENT_DIRS.
    static void ResetSearchDirs();
    static std::vector<std::filesystem::path> SearchDirs();
};

}  // namespace DTools
