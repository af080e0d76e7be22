#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/RegularFile.h"

namespace Velvik::Core::Tools {

/// Whole-file reads and writes for small files that must never be left torn. A write goes to
/// a temporary file in the same folder, is flushed to the disk, renamed over the old file, and
/// the folder is flushed too (a link is followed, so its target is the file replaced): after a
/// crash, a kill or a full disk the path holds either the old content or the new, never a mix and
/// never nothing.
class AtomicFile {
public:
    /// False with `error` set when any step fails. The path then holds the old content, except
    /// when only the final flush of the folder failed: the new content is in place but may not
    /// survive a power cut.
    static bool Write(const std::filesystem::path& path, std::string_view content,
                      std::string& error);
    /// The whole file (a regular file only), or none with `error` set and `failure` telling
    /// a missing file from an I/O error and from a folder, FIFO or device.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error,
                                           size_t maxBytes = 16u << 20,
                                           Engine::RegularFile::Failure* failure = nullptr);
    /// The file a write to `path` replaces: `path`, or where its chain of links ends.
    static std::filesystem::path Target(const std::filesystem::path& path);
    /// The temporary file this process writes before renaming it over `path`.
    static std::filesystem::path TempPath(const std::filesystem::path& path);
    /// Deletes the temporary files ("NAME.tmp-PID") that killed writers left in `folder`. Only
    /// for the owner of the folder's lock: another live writer's temporary file would go too.
    static void RemoveStrayTemps(const std::filesystem::path& folder);
};

}  // namespace Velvik::Core::Tools
