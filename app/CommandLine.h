#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Gigglewick::Shell {

/// Everything the command line can set. See the README for the meaning of each flag.
struct Options {
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path dataDir;
    std::filesystem::path deviceProfile;
    std::string language;
    std::optional<uint64_t> seed;
    int fps = 60;
    std::filesystem::path recordAudio;
    std::filesystem::path micInput;
    std::filesystem::path screenshotDir;
    bool validateContent = false;
    /// Prints the scheduled and displayed notifications of the data folder and exits.
    bool listNotifications = false;
    /// Opens this scene key instead of the build list's first scene (`--gallery`).
    std::string firstScene;
    std::string platform = "sim";
    std::vector<std::filesystem::path> contentDirs;
    bool help = false;
    /// `--monkey N`: N random user actions instead of a script (headless).
    long long monkeyEvents = 0;
    /// On a data folder that cannot be written, go on in memory and tell the user (the window)
    /// rather than refuse to start (a headless run, whose results could not be kept).
    bool inMemoryWhenUnwritable = false;
    /// Keep every log line for the scenario conditions and tests that read them (`LogLines`).
    /// The window and the monkey read none, and over a long session they would pile up.
    bool keepLogLines = true;
};

/// Parses argv; on a bad command line returns none with `error` set.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string Usage();
/// What a bad command line prints: "gigglewick: MESSAGE" and a pointer to --help.
std::string UsageError(const std::string& message);

}  // namespace Gigglewick::Shell
