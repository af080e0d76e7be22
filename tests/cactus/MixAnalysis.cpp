#include "tests/cactus/MixAnalysis.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gigglewick::Testing {
namespace {

struct Sound {
    std::vector<float> samples;  // first channel
    int rate = 0;
};

Sound ReadWav(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Sound sound;
    if (!file) {
        return sound;
    }
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    sound.rate = info.samplerate;
    for (sf_count_t i = 0; i < info.frames; ++i) {
        sound.samples.push_back(all[static_cast<size_t>(i * info.channels)]);
    }
    return sound;
}

// The fundamental period in seconds of a 40 ms window by normalised autocorrelation (70 to
// 400 Hz), or 0 when the window is not clearly voiced.
double Period(const Sound& s, double at) {
    const int n = static_cast<int>(0.04 * s.rate);
    const int start = static_cast<int>(at * s.rate);
    const int minLag = s.rate / 400, maxLag = s.rate / 70;
    if (start < 0 || start + n + maxLag >= static_cast<int>(s.samples.size())) {
        return 0;
    }
    double best = 0;
    int bestLag = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i < n; ++i) {
            const double x = s.samples[start + i], y = s.samples[start + i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        const double r = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    return best > 0.8 ? static_cast<double>(bestLag) / s.rate : 0;
}

}  // namespace

Playback MeasurePlayback(const std::filesystem::path& mixPath,
                         const std::filesystem::path& inputPath, double listened) {
    Playback result;
    const Sound mix = ReadWav(mixPath);
    const Sound input = ReadWav(inputPath);
    if (mix.rate <= 0 || input.rate <= 0) {
        return result;
    }
    // The heard segment: the last run of 10 ms windows louder than -40 dBFS with no gap of
    // 0.6 s or more in it (button clicks before the playback stay out).
    const size_t window = static_cast<size_t>(mix.rate / 100);
    std::vector<bool> loud;
    for (size_t w = 0; (w + 1) * window <= mix.samples.size(); ++w) {
        double sum = 0;
        for (size_t i = 0; i < window; ++i) {
            sum += mix.samples[w * window + i] * mix.samples[w * window + i];
        }
        loud.push_back(std::sqrt(sum / static_cast<double>(window)) > 0.01);
    }
    long last = static_cast<long>(loud.size()) - 1;
    while (last >= 0 && !loud[static_cast<size_t>(last)]) {
        --last;
    }
    if (last < 0) {
        return result;
    }
    long first = last;
    for (long w = last; w >= 0 && first - w < 60; --w) {
        if (loud[static_cast<size_t>(w)]) {
            first = w;
        }
    }
    result.start = static_cast<double>(first) * 0.01;
    result.heard = static_cast<double>(last + 1 - first) * 0.01;
    // Median pitch of the voiced windows of each: playing at a higher pitch scales every
    // fundamental by the same factor, wherever the windows fall.
    auto medianFrequency = [](const Sound& sound, double from, double to, int& voiced) {
        std::vector<double> f;
        for (double t = from; t < to; t += 0.01) {
            if (const double period = Period(sound, t); period > 0) {
                f.push_back(1.0 / period);
            }
        }
        voiced = static_cast<int>(f.size());
        if (f.empty()) {
            return 0.0;
        }
        std::nth_element(f.begin(), f.begin() + static_cast<long>(f.size() / 2), f.end());
        return f[f.size() / 2];
    };
    int voicedIn = 0, voicedOut = 0;
    const double in = medianFrequency(input, 0.0, listened, voicedIn);
    const double out = medianFrequency(mix, result.start, result.start + result.heard, voicedOut);
    result.voicedWindows = std::min(voicedIn, voicedOut);
    result.pitchRatio = in > 0 ? out / in : 0;
    return result;
}

}  // namespace Gigglewick::Testing
