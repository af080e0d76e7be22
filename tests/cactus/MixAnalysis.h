#pragma once

#include <filesystem>

namespace Gigglewick::Testing {

/// What a recorded mix holds of the cactus's playback of a microphone input.
struct Playback {
    double start = 0;  ///< seconds into the mix where the last heard stretch begins
    double heard = 0;  ///< its length in seconds (0: nothing heard)
    /// Median fundamental of the heard stretch ÷ that of the input's first `listened` seconds,
    /// each from the voiced 40 ms windows (normalised autocorrelation, 70 to 400 Hz).
    double pitchRatio = 0;
    int voicedWindows = 0;  ///< the fewer of the two counts
};

/// Reads both WAV files; the input's first `listened` seconds are compared.
Playback MeasurePlayback(const std::filesystem::path& mix, const std::filesystem::path& input,
                         double listened);

}  // namespace Gigglewick::Testing
