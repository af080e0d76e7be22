#pragma once

#include <vector>

#include "dsp/Buffer.h"

namespace SoundForge {

/// A coarse picture of a sound for telling sounds apart: level in dB in log-spaced bands
/// (half an octave wide, 62.5 Hz .. 16 kHz) for each 100 ms of the first 4 s.
class Fingerprint {
public:
    static constexpr int Bands = 16;
    static constexpr int Frames = 40;
    static constexpr double FloorDb = -80.0;

    static Fingerprint Of(const Buffer& audio);
    /// Mean absolute difference in dB over the cells where either sound is above the floor.
    static double Distance(const Fingerprint& a, const Fingerprint& b);

    float Cell(int frame, int band) const { return _cells[frame * Bands + band]; }

private:
    std::vector<float> _cells;
};

}  // namespace SoundForge
