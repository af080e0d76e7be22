/*
 * Claims the data folder in three steps: create it, prove it can be written with a throwaway file,
 * then take a non-blocking lock on a file inside it. The descriptor is kept only on success, and
 * holding it open is what holds the lock.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Gigglewick::Shell {

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) {
        ::close(_fd);
    }
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder,
                                               std::string& message) {
    const std::string where = "the data folder " + folder.string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        message = where + " cannot be created (" + ec.message() + "): progress cannot be saved";
        return Result::Unwritable;
    }
    // Writing is tried for real: permissions alone do not say (root, read-only mounts).
    const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    int probeFd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (probeFd < 0) {
        message =
            where + " cannot be written (" + std::strerror(errno) + "): progress cannot be saved";
        return Result::Unwritable;
    }
    ::close(probeFd);
    ::unlink(probe.c_str());

    const std::filesystem::path file = folder / kFileName;
    // O_NOFOLLOW refuses a symbolic link in place of the lock file. O_CLOEXEC keeps the
    // descriptor, and with it the lock, from passing to a program this process executes.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        message = where + ": cannot open its lock file (" + std::string(std::strerror(errno)) +
                  "): progress cannot be saved";
        return Result::Unwritable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because `close` may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            message = "another Gigglewick is already running on " + where;
            return Result::Busy;
        }
        message = where + ": cannot lock it (" + std::string(std::strerror(err)) +
                  "): progress cannot be saved";
        return Result::Unwritable;
    }
    _fd = fd;
    return Result::Locked;
}

}  // namespace Gigglewick::Shell
