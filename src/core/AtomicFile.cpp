#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Velvik::Core::Tools {
namespace {

std::string Describe(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " \"" + path.string() + "\": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view content,
                       std::string& error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder \"" + folder.string() + "\": " + ec.message();
        return false;
    }
    // One fixed temporary name: a crash leaves at most one stray file, and the next write
    // reuses it.
    const std::filesystem::path temp = path.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("cannot create", temp);
        return false;
    }
    if (!WriteAll(fd, content)) {
        error = Describe("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::fsync(fd) != 0) {
        error = Describe("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Describe("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Describe("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is only durable once the folder's entry is on the disk as well.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = Describe("cannot open folder", folder);
        return false;
    }
    bool synced = ::fsync(dir) == 0;
    if (!synced) {
        error = Describe("cannot flush folder", folder);
    }
    ::close(dir);
    return synced;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string& error,
                                            size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot open", path);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Describe("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > maxBytes) {
            error =
                "\"" + path.string() + "\" is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

}  // namespace Velvik::Core::Tools
