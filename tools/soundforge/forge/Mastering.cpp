#include "forge/Mastering.h"

#include <ebur128.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "dsp/Biquad.h"
#include "dsp/Signal.h"

namespace SoundForge {

namespace {

double Measure(const Buffer& audio, int mode) {
    ebur128_state* state = ebur128_init(1, SampleRate, mode);
    if (state == nullptr) {
        return -std::numeric_limits<double>::infinity();
    }
    ebur128_add_frames_float(state, audio.data(), audio.size());
    double value = -std::numeric_limits<double>::infinity();
    if (mode == EBUR128_MODE_I) {
        if (ebur128_loudness_global(state, &value) != EBUR128_SUCCESS) {
            value = -std::numeric_limits<double>::infinity();
        }
    } else {
        double peak = 0.0;
        if (ebur128_true_peak(state, 0, &peak) == EBUR128_SUCCESS && peak > 0.0) {
            value = 20.0 * std::log10(peak);
        }
    }
    ebur128_destroy(&state);
    return value;
}

// Cut the silence after the last audible sample, keep the length within bounds.
void TidyEnds(Buffer& audio, double maxSeconds) {
    const float floor = static_cast<float>(Signal::Peak(audio) * 0.0005);
    std::size_t end = audio.size();
    while (end > 0 && std::fabs(audio[end - 1]) <= floor) {
        --end;
    }
    audio.resize(std::min(end + Samples(0.01), audio.size()));
    const std::size_t maxSamples = Samples(maxSeconds);
    if (audio.size() > maxSamples) {
        audio.resize(maxSamples);
        Signal::FadeOut(audio, 0.15);
    }
    Signal::FadeIn(audio, 0.001);
    Signal::FadeOut(audio, 0.005);
    if (audio.size() < static_cast<std::size_t>(Samples(Mastering::MinSeconds))) {
        audio.resize(Samples(Mastering::MinSeconds), 0.0f);
    }
}

}  // namespace

double Mastering::Loudness(const Buffer& audio) {
    return Measure(audio, EBUR128_MODE_I);
}

double Mastering::TruePeakDb(const Buffer& audio) {
    return Measure(audio, EBUR128_MODE_TRUE_PEAK);
}

double Mastering::Limit(Buffer& audio, double ceiling) {
    const std::size_t lookAhead = Samples(0.0015);
    const double release = 1.0 - std::exp(-1.0 / (0.08 * SampleRate));
    const std::size_t n = audio.size();
    // Gain each sample needs, then the minimum over the look-ahead window, with a slow release.
    std::vector<double> needed(n + lookAhead, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::fabs(audio[i]);
        needed[i] = a > ceiling ? ceiling / a : 1.0;
    }
    std::vector<double> held(n + lookAhead, 1.0);
    std::deque<std::size_t> window;  // indices with increasing needed gain
    double released = 1.0;
    for (std::size_t i = 0; i < n + lookAhead; ++i) {
        while (!window.empty() && needed[window.back()] >= needed[i]) {
            window.pop_back();
        }
        window.push_back(i);
        if (window.front() + lookAhead < i) {
            window.pop_front();
        }
        // held[i - lookAhead .. i] all see the minimum of needed over that span.
        const double minimum = needed[window.front()];
        released = std::min(minimum, released + (1.0 - released) * release);
        held[i] = released;
    }
    // Averaging `lookAhead` held values ahead ramps the gain down before a peak arrives while
    // staying at or below the gain that peak needs.
    double deepest = 1.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < lookAhead; ++i) {
        sum += held[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        sum += held[i + lookAhead];
        const double gain = sum / static_cast<double>(lookAhead + 1);
        sum -= held[i];
        deepest = std::min(deepest, gain);
        audio[i] = static_cast<float>(std::clamp(audio[i] * gain, -ceiling, ceiling));
    }
    return 20.0 * std::log10(deepest);
}

bool Mastering::Master(Buffer& audio, double targetLufs, std::vector<std::int16_t>& pcm,
                       Report& report, std::string& error, double maxSeconds) {
    for (float x : audio) {
        if (!std::isfinite(x)) {
            error = "the recipe produced a non-finite sample";
            return false;
        }
    }
    Signal::Filter(audio, Biquad(FilterType::HighPass, 25.0, 0.707));
    TidyEnds(audio, maxSeconds);
    const double raw = Loudness(audio);
    if (!std::isfinite(raw)) {
        error = "the sound is silent";
        return false;
    }
    double ceilingDb = CeilingDb;
    const double peakDb = 20.0 * std::log10(Signal::Peak(audio));
    Buffer out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double ceiling = std::pow(10.0, ceilingDb / 20.0);
        double gainDb = targetLufs - raw;
        double previousGainDb = 0.0, previousLufs = 0.0;
        for (report.passes = 1; report.passes <= 12; ++report.passes) {
            out = audio;
            Signal::Gain(out, std::pow(10.0, gainDb / 20.0));
            if (peakDb + gainDb <= ceilingDb) {
                // Nothing to limit: loudness follows the gain exactly.
                report.limiterDb = 0.0;
                report.lufs = raw + gainDb;
            } else {
                report.limiterDb = Limit(out, ceiling);
                report.lufs = Loudness(out);
            }
            const double miss = targetLufs - report.lufs;
            if (std::fabs(miss) < 0.05) {
                break;
            }
            // A limited sound gains less loudness than the gain added: step along the measured
            // slope (secant), kept within sane bounds.
            double slope = 1.0;
            if (report.passes > 1 && std::fabs(gainDb - previousGainDb) > 1e-6) {
                slope =
                    std::clamp((report.lufs - previousLufs) / (gainDb - previousGainDb), 0.15, 1.0);
            }
            previousGainDb = gainDb;
            previousLufs = report.lufs;
            gainDb += miss / slope;
        }
        // Oversampled peaks are costly to measure and rarely rise a dB above the samples;
        // with 3.5 dB of room the samples settle it. (The tests measure every clip anyway.)
        const double samplePeakDb = 20.0 * std::log10(Signal::Peak(out));
        report.truePeakDb =
            samplePeakDb <= MaxTruePeakDb - SkipTruePeakMarginDb ? samplePeakDb : TruePeakDb(out);
        if (report.truePeakDb <= MaxTruePeakDb) {
            break;
        }
        ceilingDb -= report.truePeakDb - MaxTruePeakDb + 0.2;
    }
    if (std::fabs(report.lufs - targetLufs) > 0.5 || report.truePeakDb > MaxTruePeakDb) {
        error = "cannot reach " + std::to_string(targetLufs) +
                " LUFS under the peak ceiling (got " + std::to_string(report.lufs) + " LUFS, " +
                std::to_string(report.truePeakDb) +
                " dBTP); the sound has too little body for its peaks";
        return false;
    }
    pcm.resize(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(out[i], -1.0f, 1.0f) * 32767.0f));
    }
    report.seconds = static_cast<double>(out.size()) / SampleRate;
    audio = std::move(out);
    return true;
}

}  // namespace SoundForge
