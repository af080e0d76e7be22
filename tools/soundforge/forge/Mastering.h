#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp/Buffer.h"

namespace SoundForge {

/// The last stage of every sound: tidy the ends, bring it to one integrated loudness
/// (EBU R128) and keep every peak, including inter-sample peaks, below full scale.
class Mastering {
public:
    static constexpr double MinSeconds = 0.5;  ///< the loudness gate needs 0.4 s blocks
    static constexpr double MaxSeconds = 4.0;
    static constexpr double CeilingDb = -1.5;  ///< limiter ceiling, sample peak
    static constexpr double MaxTruePeakDb = -0.5;
    /// Sample peaks this far under `MaxTruePeakDb` skip the oversampled measurement.
    static constexpr double SkipTruePeakMarginDb = 3.5;

    struct Report {
        double lufs = 0.0;
        double truePeakDb = 0.0;  ///< the sample peak when that is far enough under the limit
        double seconds = 0.0;
        double limiterDb = 0.0;  ///< deepest gain reduction of the limiter
        int passes = 0;
    };

    /// Masters `audio` in place into 16-bit samples. False (with `error`) for a silent or
    /// empty sound, or one the limiter cannot bring to the target.
    static bool Master(Buffer& audio, double targetLufs, std::vector<std::int16_t>& pcm,
                       Report& report, std::string& error, double maxSeconds = MaxSeconds);

    /// Integrated loudness in LUFS of a mono buffer; -inf for silence or a buffer under 0.4 s.
    static double Loudness(const Buffer& audio);
    /// Four-times oversampled peak in dBTP.
    static double TruePeakDb(const Buffer& audio);

    /// Look-ahead peak limiter: gain never rises above 1 or lets a sample exceed `ceiling`.
    /// Returns the deepest gain reduction in dB (<= 0).
    static double Limit(Buffer& audio, double ceiling);
};

}  // namespace SoundForge
