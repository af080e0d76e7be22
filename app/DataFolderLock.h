#pragma once

#include <filesystem>
#include <string>

namespace Gigglewick::Shell {

/// The app's claim on its data folder, held while the process runs (restarts included): an
/// exclusive advisory lock on a file in the folder, released by the kernel when the process
/// ends, however it ends. A second instance on the same folder cannot take it.
///
/// Acquire also checks the folder can be written, since a folder that cannot is otherwise
/// found only at the first save.
class DataFolderLock {
public:
    enum class Result {
        Locked,
        Busy,        ///< another process holds it
        Unwritable,  ///< the folder cannot be created or written: the app runs in memory
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// `message` is one line for the user when the result is not Locked.
    Result Acquire(const std::filesystem::path& folder, std::string& message);
    bool Held() const { return _fd >= 0; }

    static constexpr const char* kFileName = ".gigglewick.lock";

private:
    int _fd = -1;
};

}  // namespace Gigglewick::Shell
