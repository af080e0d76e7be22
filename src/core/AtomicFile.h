#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Velvik::Core::Tools {

/// Whole-file reads and writes for small files that must never be left torn. A write goes to
/// a temporary file in the same folder, is flushed to the disk, renamed over the old file, and
/// the folder is flushed too: after a crash, a kill or a full disk the path holds either the
/// old content or the new, never a mix and never nothing.
class AtomicFile {
public:
    /// False with `error` set when any step fails. The path then holds the old content, except
    /// when only the final flush of the folder failed: the new content is in place but may not
    /// survive a power cut.
    static bool Write(const std::filesystem::path& path, std::string_view content,
                      std::string& error);
    /// The whole file, or none with `error` set.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error,
                                           size_t maxBytes = 16u << 20);
};

}  // namespace Velvik::Core::Tools
