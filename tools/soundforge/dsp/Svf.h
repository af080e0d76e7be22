#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/Buffer.h"

namespace SoundForge {

/// State-variable filter (trapezoidal integrators): low, band and high outputs at once, and safe
/// to sweep every sample, which is what pitch-following formants and "wah" sweeps need.
class Svf {
public:
    struct Outputs {
        float low, band, high;
    };

    /// `q` above about 0.5; resonance rises with it.
    Outputs Process(float x, double frequency, double q) {
        // Coefficients are kept while the frequency and q stay put, which is most of the time.
        if (frequency != _frequency || q != _q) {
            _frequency = frequency;
            _q = q;
            _g = std::tan(std::numbers::pi * std::clamp(frequency, 10.0, SampleRate * 0.45) *
                          SampleDuration);
            _k = 1.0 / q;
            _a1 = 1.0 / (1.0 + _g * (_g + _k));
        }
        const double g = _g, k = _k, a1 = _a1;
        const double v3 = x - _ic2;
        const double v1 = a1 * _ic1 + g * a1 * v3;
        const double v2 = _ic2 + g * v1;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return {static_cast<float>(v2), static_cast<float>(v1),
                static_cast<float>(x - k * v1 - v2)};
    }
    float Low(float x, double frequency, double q) { return Process(x, frequency, q).low; }
    float High(float x, double frequency, double q) { return Process(x, frequency, q).high; }
    /// Band output normalised to unity gain at the centre.
    float Band(float x, double frequency, double q) {
        return static_cast<float>(Process(x, frequency, q).band / q);
    }

private:
    double _ic1 = 0.0, _ic2 = 0.0;
    double _frequency = -1.0, _q = -1.0, _g = 0.0, _k = 1.0, _a1 = 1.0;
};

}  // namespace SoundForge
