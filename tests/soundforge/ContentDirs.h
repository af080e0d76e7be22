#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace SoundForgeTests {

/// The build's generated content folder and the source content folder, from GW_CONTENT_DIRS
/// ("<build>/content:<source>/content"); empty paths when it is not set.
struct ContentDirs {
    std::filesystem::path generated;
    std::filesystem::path source;

    static ContentDirs FromEnvironment() {
        ContentDirs dirs;
        const char* value = std::getenv("GW_CONTENT_DIRS");
        if (value == nullptr) {
            return dirs;
        }
        const std::string text = value;
        const std::size_t colon = text.find(':');
        dirs.generated = text.substr(0, colon);
        if (colon != std::string::npos) {
            dirs.source = text.substr(colon + 1);
        }
        return dirs;
    }
};

}  // namespace SoundForgeTests
