#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Gigglewick::Shell {

/// A new, empty folder of its own in the temp folder (`$TMPDIR`, else /tmp), for runs that must
/// not touch a user's data: removed with everything in it when this goes, unless kept.
class ScratchFolder {
public:
    /// Null with `error` set when no folder could be made. `prefix` starts its name.
    static std::optional<ScratchFolder> Create(const std::string& prefix, std::string& error);
    ScratchFolder(ScratchFolder&& other) noexcept : _path(std::move(other._path)) {
        other._path.clear();
    }
    ScratchFolder& operator=(ScratchFolder&&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& Path() const { return _path; }
    /// The folder stays after this goes (what the tour leaves for a person to look at).
    void Keep() { _path.clear(); }

private:
    explicit ScratchFolder(std::filesystem::path path) : _path(std::move(path)) {}
    std::filesystem::path _path;
};

}  // namespace Gigglewick::Shell
