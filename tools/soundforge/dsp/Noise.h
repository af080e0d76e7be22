#pragma once

#include "dsp/Random.h"

namespace SoundForge {

/// White, pink and brown noise from one seeded generator.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : _random(seed) {}

    float White() { return static_cast<float>(_random.Bipolar()); }

    /// Pink (-3 dB per octave) by a sum of first-order lowpasses, scaled to about white's level.
    float Pink() {
        const float w = White();
        _b0 = 0.99886f * _b0 + w * 0.0555179f;
        _b1 = 0.99332f * _b1 + w * 0.0750759f;
        _b2 = 0.96900f * _b2 + w * 0.1538520f;
        _b3 = 0.86650f * _b3 + w * 0.3104856f;
        _b4 = 0.55000f * _b4 + w * 0.5329522f;
        _b5 = -0.7616f * _b5 - w * 0.0168980f;
        const float pink = _b0 + _b1 + _b2 + _b3 + _b4 + _b5 + _b6 + w * 0.5362f;
        _b6 = w * 0.115926f;
        return pink * 0.2f;
    }

    /// Brown (-6 dB per octave): a leaky integral of white noise.
    float Brown() {
        _brown = 0.995f * _brown + 0.1f * White();
        return _brown * 0.5f;
    }

    Random& Source() { return _random; }

private:
    Random _random;
    float _b0 = 0, _b1 = 0, _b2 = 0, _b3 = 0, _b4 = 0, _b5 = 0, _b6 = 0;
    float _brown = 0;
};

}  // namespace SoundForge
