#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <utility>

#include "engine/tween/TweenProperty.h"

namespace Engine {

/// Values that punch and shake can push around: they add and scale.
template <class T>
concept TweenVector =
    std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3>;

/// A kick away from the current value that swings back and forth around it and settles where
/// it began. `halfWaves` is the number of swings; `elasticity` (0..1) is how far the swings
/// that go past the rest value reach, relative to those on the punch's side.
template <TweenVector T>
class PunchProperty final : public TweenProperty {
public:
    PunchProperty(std::function<T()> getter, std::function<void(T)> setter, T punch, int halfWaves,
                  float elasticity)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _punch(punch),
          _halfWaves(std::max(1, halfWaves)),
          _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

    void Capture() override { _rest = _getter ? _getter() : T{}; }
    void Apply(float t) override {
        if (_setter) {
            _setter(_rest + _punch * Shape(std::clamp(t, 0.0f, 1.0f)));
        }
    }

    /// The punch's offset over time, as a fraction of the punch: 0 at both ends, 1 at the top
    /// of the first swing, then shrinking linearly to 0.
    float Shape(float t) const {
        float wave = std::sin(kPi * static_cast<float>(_halfWaves) * t);
        float firstPeak = 0.5f / static_cast<float>(_halfWaves);
        float envelope = t <= firstPeak ? 1.0f : (1 - t) / (1 - firstPeak);
        return (wave < 0 ? wave * _elasticity : wave) * envelope;
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _punch;
    T _rest{};
    int _halfWaves;
    float _elasticity;
};

}  // namespace Engine
