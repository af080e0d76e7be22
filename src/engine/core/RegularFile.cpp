#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path, size_t maxBytes,
                                             std::string& error, Failure* failure) {
    auto fail = [&](Failure kind, const std::string& why) -> std::optional<std::string> {
        error = "\"" + path.string() + "\": " + why;
        if (failure) {
            *failure = kind;
        }
        return std::nullopt;
    };
    if (failure) {
        *failure = Failure::None;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        return fail(err == ENOENT || err == ENOTDIR ? Failure::Missing : Failure::Io,
                    std::string("cannot open: ") + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return fail(Failure::Io, std::string("cannot read: ") + std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Failure::NotRegular,
                    S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(Failure::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            return fail(Failure::Io, std::string("cannot read: ") + std::strerror(err));
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        // The file may grow while it is read.
        if (text.size() > maxBytes) {
            ::close(fd);
            return fail(Failure::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    return text;
}

}  // namespace Engine
