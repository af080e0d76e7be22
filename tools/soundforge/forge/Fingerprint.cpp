/*
 * Reduces a sound to a fixed grid of band levels and compares two such grids. Of takes one
 * windowed spectrum per time step and sums its bins into bands, leaving steps past the end of the
 * sound at the floor. Distance then averages the differences cell by cell, so both prints must
 * come from Of to have equal sizes.
 */
#include "forge/Fingerprint.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "dsp/Fft.h"

namespace SoundForge {

namespace {

constexpr int kWindow = 2048;

}  // namespace

Fingerprint Fingerprint::Of(const Buffer& audio) {
    Fingerprint print;
    print._cells.assign(static_cast<std::size_t>(Frames) * Bands, static_cast<float>(FloorDb));
    const int hop = Samples(0.1);
    std::vector<std::complex<double>> spectrum(kWindow);
    for (int frame = 0; frame < Frames; ++frame) {
        const std::size_t start = static_cast<std::size_t>(frame) * hop;
        if (start >= audio.size()) {
            break;
        }
        for (int i = 0; i < kWindow; ++i) {
            const std::size_t at = start + i;
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kWindow);
            // A window that runs past the end is padded with zeros.
            spectrum[i] = at < audio.size() ? audio[at] * hann : 0.0;
        }
        Fft::Transform(spectrum);
        for (int band = 0; band < Bands; ++band) {
            const double low = 62.5 * std::exp2(band * 0.5);
            const double high = low * std::exp2(0.5);
            // Bin 0, the constant offset, is left out, and each band gets at least one bin even
            // where it is narrower than the bin spacing.
            const int first = std::max(1, static_cast<int>(low * kWindow / SampleRate));
            const int last = std::max(first + 1, static_cast<int>(high * kWindow / SampleRate));
            double energy = 0.0;
            for (int bin = first; bin < last; ++bin) {
                energy += std::norm(spectrum[bin]);
            }
            // The small term keeps the logarithm finite for zero energy: it gives -120 dB, which
            // is then raised to the -80 dB floor.
            const double db = 10.0 * std::log10(energy / (kWindow * kWindow) + 1e-12);
            print._cells[frame * Bands + band] = static_cast<float>(std::max(db, FloorDb));
        }
    }
    return print;
}

double Fingerprint::Distance(const Fingerprint& a, const Fingerprint& b) {
    double sum = 0.0;
    int cells = 0;
    for (std::size_t i = 0; i < a._cells.size(); ++i) {
        // Cells at the floor in both sounds are skipped, so shared silence does not dilute the
        // mean. A cell at -20 dB against the floor adds 60.
        if (a._cells[i] > FloorDb || b._cells[i] > FloorDb) {
            sum += std::fabs(a._cells[i] - b._cells[i]);
            ++cells;
        }
    }
    return cells == 0 ? 0.0 : sum / cells;
}

}  // namespace SoundForge
