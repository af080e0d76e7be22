/*
 * Makes a uniquely named temp folder and ties its lifetime to the object that `Create` returns.
 */
#include "app/ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Gigglewick::Shell {

std::optional<ScratchFolder> ScratchFolder::Create(const std::string& prefix, std::string& error) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temp folder: " + ec.message();
        return std::nullopt;
    }
    const std::string pattern = (temp / (prefix + "-XXXXXX")).string();
    // `mkdtemp` writes the chosen name over the six X's, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = "cannot make a folder " + pattern + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return ScratchFolder(std::filesystem::path(name.data()));
}

ScratchFolder::~ScratchFolder() {
    // An empty path means moved from or kept. Errors are dropped, as a destructor must not throw.
    if (!_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
}

}  // namespace Gigglewick::Shell
