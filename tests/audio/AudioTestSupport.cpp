/*
 * Gives the audio tests scratch directories, log capture, generated sounds and ways to measure
 * rendered samples. The two guard types set something up in the constructor and undo it in the
 * destructor, so a test only has to keep them in scope. The remaining functions keep no state
 * between calls.
 */
#include "AudioTestSupport.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace AudioTest {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the counter separates
    // directories within one process.
    _path = std::filesystem::temp_directory_path() /
            ("gw-audio-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code is used because a failed removal must not throw out of a
    // destructor.
    std::filesystem::remove_all(_path, ignored);
}

LogCapture::LogCapture() {
    Engine::Log::SetConsoleEnabled(false);
    // The sink holds a pointer to this object, so it must stay where it is until the destructor
    // removes the sink.
    _sink = Engine::Log::AddSink([this](const Engine::LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() {
    Engine::Log::RemoveSink(_sink);
    Engine::Log::SetConsoleEnabled(true);
}

int LogCapture::Count(Engine::LogLevel level, const std::string& containing) const {
    int n = 0;
    for (const auto& e : _entries) {
        if (e.level == level && e.message.find(containing) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

std::vector<float> Sine(double hz, int frequency, int frames, float amplitude) {
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        out[static_cast<size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / frequency));
    }
    return out;
}

void WriteSound(const std::filesystem::path& path, std::span<const float> data, int channels,
                int frequency, int format) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = frequency;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error("cannot write test sound " + path.string());
    }
    // Written in whole frames: samples left over after dividing by the channel count are dropped.
    sf_writef_float(file, data.data(), static_cast<sf_count_t>(data.size() / channels));
    sf_close(file);
}

// Looks at the first channel only. It divides the whole periods between the first and last rising
// crossing by the time between them, so silence before or after the tone does not lower the
// result.
double ZeroCrossingHz(std::span<const float> interleaved, int channels, int frequency) {
    const size_t frames = interleaved.size() / channels;
    // Linear interpolation of the first and last rising crossing gives sub-sample accuracy.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < frames; ++i) {
        const float a = interleaved[(i - 1) * channels];
        const float b = interleaved[i * channels];
        if (a < 0.0f && b >= 0.0f) {
            // For a = -0.1 and b = 0.3 the fraction is -0.1 / -0.4 = 0.25, a quarter of the way
            // from a to b.
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0.0) {
                first = at;
            } else {
                ++crossings;
            }
            last = at;
        }
    }
    // With fewer than two rising crossings there is no period to measure, and the division below
    // would be by zero.
    if (crossings == 0) {
        return 0.0;
    }
    return crossings * frequency / (last - first);
}

// Correlates the left channel with a cosine and a sine, so the phase of the tone does not matter.
// The factor 2 / frames makes a sine of amplitude 0.25 read as about 0.25. Input must be stereo.
double ToneLevel(std::span<const float> interleaved, double hz, int frequency) {
    const size_t frames = interleaved.size() / 2;
    const double w = 2.0 * std::numbers::pi * hz / frequency;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        re += interleaved[2 * i] * std::cos(w * static_cast<double>(i));
        im -= interleaved[2 * i] * std::sin(w * static_cast<double>(i));
    }
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(frames);
}

// Only exact zeros count as silence, with no threshold, and an empty span is silent too.
bool Silent(std::span<const float> samples) {
    return std::all_of(samples.begin(), samples.end(), [](float v) { return v == 0.0f; });
}

}  // namespace AudioTest
