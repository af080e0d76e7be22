#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace SoundForgeTests {

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::random_device device;
        _path = std::filesystem::temp_directory_path() /
                ("soundforge-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_path / name) << text;
    }

private:
    std::filesystem::path _path;
};

}  // namespace SoundForgeTests
