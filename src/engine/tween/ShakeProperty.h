#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/tween/PunchProperty.h"

namespace Engine {

/// A jitter around the current value through random points whose distance shrinks to nothing,
/// ending exactly where it began. The points are drawn when the shake is made, so a seeded
/// source gives the same shake every run.
template <TweenVector T>
class ShakeProperty final : public TweenProperty {
public:
    /// `points` shakes; `randomness` (degrees, 0..180) is how far each shake's direction may
    /// stray from straight back across the rest value. A float shake alternates sides.
    ShakeProperty(std::function<T()> getter, std::function<void(T)> setter, T strength, int points,
                  float randomness, std::mt19937& random)
        : _getter(std::move(getter)), _setter(std::move(setter)) {
        points = std::max(2, points);
        _offsets.assign(static_cast<size_t>(points) + 1, T{});
        float spread = std::clamp(randomness, 0.0f, 180.0f) * kDeg2Rad * 0.5f;
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        auto randomDirection = [&] {
            Vector3 v{unit(random), unit(random), unit(random)};
            return v.Length() > 1e-3f ? v.Normalized() : Vector3{1, 0, 0};
        };
        float angle = unit(random) * kPi;
        Vector3 direction = randomDirection();
        for (int i = 1; i < points; ++i) {
            float fade = 1 - static_cast<float>(i) / static_cast<float>(points);
            // Each shake heads back across the rest value, turned by up to half the spread.
            float turn = unit(random) * spread;
            angle += kPi + turn;
            Vector3 side = Vector3::Cross(direction, randomDirection()).Normalized();
            direction = -direction * std::cos(turn) + side * std::sin(turn);
            if constexpr (std::same_as<T, float>) {
                float sign = i % 2 == 1 ? 1.0f : -1.0f;
                _offsets[i] = strength * sign * (0.75f + 0.25f * unit(random)) * fade;
            } else if constexpr (std::same_as<T, Vector2>) {
                _offsets[i] = Vector2::Scale(strength, {std::cos(angle), std::sin(angle)}) * fade;
            } else {
                _offsets[i] = Vector3::Scale(strength, direction) * fade;
            }
        }
    }

    void Capture() override { _rest = _getter ? _getter() : T{}; }
    void Apply(float t) override {
        if (!_setter) {
            return;
        }
        float position = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(_offsets.size() - 1);
        auto index = std::min(static_cast<size_t>(position), _offsets.size() - 2);
        float fraction = position - static_cast<float>(index);
        T offset = _offsets[index] + (_offsets[index + 1] - _offsets[index]) * fraction;
        _setter(_rest + offset);
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    std::vector<T> _offsets;
    T _rest{};
};

}  // namespace Engine
