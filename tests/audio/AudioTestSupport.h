#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace AudioTest {

/// A folder of its own under the temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

/// Collects log lines while alive and keeps the console quiet.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    int Count(Engine::LogLevel level, const std::string& containing = {}) const;
    const std::vector<Engine::LogEntry>& Entries() const { return _entries; }

private:
    int _sink;
    std::vector<Engine::LogEntry> _entries;
};

std::vector<float> Sine(double hz, int frequency, int frames, float amplitude = 0.5f);
/// Writes mono or interleaved samples with libsndfile; `format` e.g.
/// SF_FORMAT_WAV|SF_FORMAT_PCM_16.
void WriteSound(const std::filesystem::path& path, std::span<const float> data, int channels,
                int frequency, int format);
/// Frequency estimated from rising zero crossings of one channel of an interleaved signal.
double ZeroCrossingHz(std::span<const float> interleaved, int channels, int frequency);
/// Whether every sample is exactly zero.
bool Silent(std::span<const float> samples);
/// Magnitude of one frequency in the left channel (Goertzel), normalised to amplitude.
double ToneLevel(std::span<const float> interleaved, double hz, int frequency);

}  // namespace AudioTest
