/*
 * Opens a path first and then examines the open descriptor, so the type and size checks apply to
 * the very file that is read. The shared opening step either returns a descriptor its caller must
 * close, or -1 with the error and failure kind filled in. The check stops there and also rejects
 * an empty file, while the read goes on in chunks and returns an empty string for one.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

// Opens `path` for reading if it is a regular file within `maxBytes`; -1 with `error` and
// `failure` set otherwise. `size` is the file's size.
int OpenChecked(const std::filesystem::path& path, size_t maxBytes, std::string& error,
                RegularFile::Failure& failure, size_t& size) {
    using Failure = RegularFile::Failure;
    auto fail = [&](Failure kind, const std::string& why) {
        error = "\"" + path.string() + "\": " + why;
        failure = kind;
        return -1;
    };
    failure = Failure::None;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is copied first, because the calls that follow may overwrite it.
        int err = errno;
        // ENOTDIR counts as missing too: for "a/b.json" where "a" is a plain file, no such file
        // can exist.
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
    // The cap is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is
    // refused.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(Failure::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
    }
    size = static_cast<size_t>(st.st_size);
    return fd;
}

}  // namespace

bool RegularFile::Check(const std::filesystem::path& path, size_t maxBytes, std::string& error) {
    Failure failure;
    size_t size = 0;
    int fd = OpenChecked(path, maxBytes, error, failure, size);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    if (size == 0) {
        error = "\"" + path.string() + "\": it is empty";
        return false;
    }
    return true;
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path, size_t maxBytes,
                                             std::string& error, Failure* failure) {
    auto fail = [&](Failure kind, const std::string& why) -> std::optional<std::string> {
        error = "\"" + path.string() + "\": " + why;
        if (failure) {
            *failure = kind;
        }
        return std::nullopt;
    };
    Failure opened;
    size_t size = 0;
    int fd = OpenChecked(path, maxBytes, error, opened, size);
    // Written before the descriptor is tested, so a caller that passes `failure` gets None on
    // success as well.
    if (failure) {
        *failure = opened;
    }
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    // The size is only a hint for the allocation; the loop below goes by what read() returns, so a
    // file that has since shrunk or grown is handled too.
    text.reserve(size);
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so the same read is repeated.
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
