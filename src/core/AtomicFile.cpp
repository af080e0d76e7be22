/*
 * Replaces whole files by writing a temporary neighbour and renaming it over the target. Write
 * resolves links through Target, then creates, fills, flushes and closes the temporary file before
 * the rename, and flushes the folder last; that order is what keeps a torn file from appearing
 * under the real name. Failures before the rename remove the temporary file, and RemoveStrayTemps
 * collects those left by processes that died midway.
 */
#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Velvik::Core::Tools {
namespace {

// Reads errno, so it has to run before close or unlink, either of which may overwrite the value.
std::string Describe(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " \"" + path.string() + "\": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view content) {
    size_t done = 0;
    while (done < content.size()) {
        // write may accept fewer bytes than asked, so the loop continues from the count done so
        // far; a call interrupted by a signal is repeated.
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

std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& path) {
    return path.string() + ".tmp-" + std::to_string(::getpid());
}

void AtomicFile::RemoveStrayTemps(const std::filesystem::path& folder) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t at = name.rfind(".tmp-");
        std::error_code ignored;
        // The 5 is the length of ".tmp-". A name such as "save.tmp-123" passes, while "save.tmp-"
        // and "save.tmp-12a" are left alone because the rest must be digits and not empty.
        if (at == std::string::npos || at + 5 == name.size() ||
            name.find_first_not_of("0123456789", at + 5) != std::string::npos ||
            !it->is_regular_file(ignored)) {
            continue;
        }
        std::filesystem::remove(it->path(), ignored);
    }
}

bool AtomicFile::Write(const std::filesystem::path& link, std::string_view content,
                       std::string& error) {
    const std::filesystem::path path = Target(link);
    // A bare file name has no parent path, so the current folder stands in. The temporary file
    // shares the target's folder because rename cannot cross file systems.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder \"" + folder.string() + "\": " + ec.message();
        return false;
    }
    // A temporary name of this process's own: two writers never truncate each other's file.
    const std::filesystem::path temp = TempPath(path);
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
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete content.
    if (::fsync(fd) != 0) {
        error = Describe("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // close can still report a delayed write error, so its result is checked while the old file is
    // untouched.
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
                                            size_t maxBytes,
                                            Engine::RegularFile::Failure* failure) {
    return Engine::RegularFile::Read(path, maxBytes, error, failure);
}

std::filesystem::path AtomicFile::Target(const std::filesystem::path& path) {
    // A link is followed to its end, so that the file it names is the one replaced and the
    // link itself stays.
    std::filesystem::path target = path;
    // The limit ends a cycle such as a to b to a, which would otherwise loop forever.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(target, ec)) {
            break;
        }
        std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            break;
        }
        // A relative link counts from the folder of the link itself: /data/save pointing to
        // v2/save gives /data/v2/save.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

}  // namespace Velvik::Core::Tools
