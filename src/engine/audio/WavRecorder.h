#pragma once

#include <filesystem>
#include <span>

namespace Engine {

/// Appends interleaved float blocks to a 16-bit PCM WAV file, clipping at full scale. The
/// header is kept current after every block, so a run that dies early leaves a playable file.
class WavRecorder {
public:
    WavRecorder() = default;
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    /// Logs an error and returns false when the file cannot be created.
    bool Open(const std::filesystem::path& path, int channels, int frequency);
    void Write(std::span<const float> interleaved);
    void Close();
    bool IsOpen() const { return _file != nullptr; }

private:
    void* _file = nullptr;
    int _channels = 2;
};

}  // namespace Engine
