#pragma once

#include <complex>
#include <vector>

namespace SoundForge {

/// In-place radix-2 FFT, for analysis only (fingerprints, spectrograms); size a power of two.
class Fft {
public:
    static void Transform(std::vector<std::complex<double>>& data);
};

}  // namespace SoundForge
