#pragma once

namespace SoundForge {

enum class FilterType { LowPass, HighPass, BandPass, Notch, Peak, LowShelf, HighShelf };

/// A second-order filter with the usual audio-cookbook designs, for fixed tone shaping.
/// For filters that move every sample, `Svf` is cheaper and stays stable.
class Biquad {
public:
    Biquad() = default;
    Biquad(FilterType type, double frequency, double q, double gainDb = 0.0) {
        Set(type, frequency, q, gainDb);
    }

    void Set(FilterType type, double frequency, double q, double gainDb = 0.0);
    float Process(float x) {
        const double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return static_cast<float>(y);
    }

private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _z1 = 0, _z2 = 0;
};

}  // namespace SoundForge
