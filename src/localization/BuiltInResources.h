#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace DTools {

/// The app's built-in text resources by name: the resource "Localization" is the content file
/// `localization/Localization.xml` (Engine::Content decides which root holds it). Texts
/// registered in memory take precedence over files, so tests and tools can supply a dictionary
/// without writing one. Main thread only.
class BuiltInResources {
public:
    /// Larger resources are refused: the app's dictionary is a few hundred kilobytes.
    static constexpr size_t MaxBytes = 4u * 1024u * 1024u;

    /// The content key of a named resource.
    static std::string KeyOf(std::string_view name);

    /// The resource's text, or nothing (with an error in the log) when it is missing, too
    /// large or its name would leave the content roots.
    static std::optional<std::string> ReadText(std::string_view name);

    static void Register(std::string_view name, std::string text);
    static void Unregister(std::string_view name);
    static void UnregisterAll();
};

}  // namespace DTools
