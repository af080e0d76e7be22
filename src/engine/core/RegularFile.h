#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// Reads whole files that come from outside the program (content, profiles, scripts, saved
/// data). Only regular files are read: a folder, a FIFO or a device such as /dev/zero is refused
/// before a byte is read and without blocking, and a file over its kind's size cap is refused
/// before it is allocated.
class RegularFile {
public:
    enum class Failure {
        None,
        Missing,     ///< no such file
        NotRegular,  ///< a folder, FIFO, socket or device
        TooLarge,
        Io,  ///< it exists but cannot be opened or read (EACCES, EIO, ...)
    };

    /// The whole file, or none with `error` set to one line naming the path.
    static std::optional<std::string> Read(const std::filesystem::path& path, size_t maxBytes,
                                           std::string& error, Failure* failure = nullptr);
    /// Whether `Read` would find a regular, non-empty file within the cap, without reading it;
    /// `error` as `Read` sets it.
    static bool Check(const std::filesystem::path& path, size_t maxBytes, std::string& error);
};

}  // namespace Engine
