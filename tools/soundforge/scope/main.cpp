// soundscope: describes WAV files the way an ear would judge them, to tune recipes by numbers.
// For each file: length, loudness, true peak, then per 100 ms the level, the strongest pitch
// (autocorrelation) and the brightness (spectral centroid). --pgm DIR also writes a spectrogram.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/Signal.h"
#include "forge/Mastering.h"
#include "forge/WavFile.h"

namespace {

using SoundForge::Buffer;
using SoundForge::SampleRate;
using SoundForge::Signal::TwoPi;

// Pitch by normalised autocorrelation; 0 when nothing periodic stands out.
double Pitch(const Buffer& a, std::size_t start, std::size_t length, double& clarity) {
    // These lags bound the search to pitches from about 2000 Hz down to 50 Hz, since a lag of
    // SampleRate / f samples is one period of f.
    const int minLag = SampleRate / 2000, maxLag = SampleRate / 50;
    double best = 0.0;
    int bestLag = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0.0, e1 = 0.0, e2 = 0.0;
        // The lag advances one sample at a time, but the sums use every second sample, which
        // halves the work without coarsening the pitch steps. The second bound drops pairs that
        // would reach past the end of the buffer.
        for (std::size_t i = start; i < start + length && i + lag < a.size(); i += 2) {
            sum += a[i] * a[i + lag];
            e1 += a[i] * a[i];
            e2 += a[i + lag] * a[i + lag];
        }
        // Dividing by the energies of both stretches keeps r at or below 1 whatever the loudness.
        // The small constant turns silence into 0 instead of 0 / 0.
        const double r = sum / std::sqrt(e1 * e2 + 1e-12);
        // Starting from 0 ignores negative correlation, and the strict comparison keeps the
        // shorter lag on an exact tie, so a multiple of the period cannot displace the period
        // itself.
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    // Set even when the score is too weak for a pitch, so the caller can still print it.
    clarity = best;
    return best > 0.5 && bestLag > 0 ? static_cast<double>(SampleRate) / bestLag : 0.0;
}

// Brightness: the spectral centroid of one 2048-sample window.
double Centroid(const Buffer& a, std::size_t start) {
    constexpr int window = 2048;
    std::vector<std::complex<double>> spectrum(window);
    for (int i = 0; i < window; ++i) {
        // The Hann window fades both ends to limit leakage from cutting the signal mid-wave.
        const double w = 0.5 - 0.5 * std::cos(TwoPi * i / window);
        spectrum[i] = start + i < a.size() ? a[start + i] * w : 0.0;
    }
    SoundForge::Fft::Transform(spectrum);
    double weighted = 0.0, total = 0.0;
    // Bin 0 is a constant offset, not a tone, and the upper half mirrors the lower for real input.
    for (int bin = 1; bin < window / 2; ++bin) {
        const double m = std::abs(spectrum[bin]);
        weighted += m * bin * static_cast<double>(SampleRate) / window;
        total += m;
    }
    return total > 0 ? weighted / total : 0.0;
}

void Spectrogram(const Buffer& a, const std::string& path) {
    const int hop = 256, window = 2048, height = 240;
    // Integer division drops a partial hop: 1000 samples give 3 columns.
    const int width = static_cast<int>(a.size() / hop);
    std::vector<unsigned char> image(static_cast<std::size_t>(width) * height, 0);
    std::vector<std::complex<double>> spectrum(window);
    for (int x = 0; x < width; ++x) {
        for (int i = 0; i < window; ++i) {
            const std::size_t at = static_cast<std::size_t>(x) * hop + i;
            const double w = 0.5 - 0.5 * std::cos(TwoPi * i / window);
            spectrum[i] = at < a.size() ? a[at] * w : 0.0;
        }
        SoundForge::Fft::Transform(spectrum);
        for (int y = 0; y < height; ++y) {
            // Log frequency: 40 Hz at the bottom to 16 kHz at the top.
            const double f = 40.0 * std::pow(400.0, static_cast<double>(y) / height);
            // Halfway up, y = 120 gives 40 * 20 = 800 Hz. The clamp keeps the index off the
            // constant offset and within the non-mirrored half.
            const int bin = std::clamp(static_cast<int>(f * window / SampleRate), 1, window / 2);
            const double db = 20.0 * std::log10(std::abs(spectrum[bin]) / (window / 4.0) + 1e-9);
            // Maps -70 dB to black and -10 dB to white; -40 dB gives 0.5, stored as 127.
            const double v = std::clamp((db + 70.0) / 60.0, 0.0, 1.0);
            // Image rows run from the top down, so y is flipped to put low frequencies at the
            // bottom.
            image[static_cast<std::size_t>(height - 1 - y) * width + x] =
                static_cast<unsigned char>(v * 255);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
}

}  // namespace

int main(int argc, char** argv) {
    std::string pgmDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The directory applies only to files named after the option.
        if (arg == "--pgm" && i + 1 < argc) {
            pgmDir = argv[++i];
            continue;
        }
        Buffer a;
        SoundForge::WavFile::Info info;
        std::string error;
        if (!SoundForge::WavFile::Read(arg, a, info, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            continue;
        }
        std::printf("== %s  %.2f s  %.2f LUFS  %.2f dBTP\n", arg.c_str(),
                    static_cast<double>(a.size()) / SampleRate, SoundForge::Mastering::Loudness(a),
                    SoundForge::Mastering::TruePeakDb(a));
        const std::size_t frame = SampleRate / 10;
        for (std::size_t start = 0; start < a.size(); start += frame) {
            const std::size_t length = std::min(frame, a.size() - start);
            double energy = 0.0;
            for (std::size_t i = start; i < start + length; ++i) {
                energy += a[i] * a[i];
            }
            // Mean power in decibels; the added constant floors digital silence at -120 dB.
            const double db = 10.0 * std::log10(energy / length + 1e-12);
            double clarity = 0.0;
            // Frames at or below -50 dB skip both analyses and print zeros, so near-silent noise
            // gets no pitch.
            const double pitch =
                db > -50 ? Pitch(a, start, std::min<std::size_t>(length, 2048), clarity) : 0.0;
            const double centroid = db > -50 ? Centroid(a, start) : 0.0;
            // The bar has one mark per 2 dB above -60, so -20 dB draws 20. The max stops a
            // negative count from becoming a huge unsigned length.
            std::printf(
                "  %4.1fs %6.1f dB  pitch %6.0f Hz (%.2f)  bright %5.0f Hz  %s\n",
                static_cast<double>(start) / SampleRate, db, pitch, clarity, centroid,
                std::string(static_cast<std::size_t>(std::max(0.0, (db + 60) / 2)), '#').c_str());
        }
        if (!pgmDir.empty()) {
            // Without a slash, find_last_of returns npos, and adding 1 wraps to 0, which keeps the
            // whole name.
            std::string name = arg.substr(arg.find_last_of('/') + 1);
            std::replace(name.begin(), name.end(), ' ', '_');
            Spectrogram(a, pgmDir + "/" + name + ".pgm");
        }
    }
    return 0;
}
