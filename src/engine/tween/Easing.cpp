/*
 * Maps progress from 0 to 1 onto eased progress, and converts curves to and from their names. Name
 * and Parse share one table, indexed by the numeric value of the enum.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
namespace {

// Overshoot of the Back curves: about 10 % beyond the ends.
constexpr float kBackOvershoot = 1.70158f;
// Period of OutElastic as a fraction of the duration, with amplitude 1.
constexpr float kElasticPeriod = 0.3f;

// Must stay in the order of the Ease enum, because positions are cast to and from its values.
constexpr std::array<std::string_view, 10> kNames = {
    "Linear", "InQuad",  "OutQuad",  "InOutSine",  "InOutCubic",
    "InBack", "OutBack", "OutCubic", "OutElastic", "OutBounce",
};

float OutBounce(float t) {
    // Four parabolas of equal steepness that meet at height 1. The second reaches 0.5 / 2.75
    // either side of its lowest point, so it climbs 7.5625 * 0.25 / 7.5625 = 0.25 above 0.75.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) {
        return k * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

std::string Normalised(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != '-' && c != '_' && c != ' ') {
            // The cast matters where char is signed: std::tolower is undefined for negative values
            // other than EOF.
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Only the input is clamped: InBack gives about -0.09 at t = 0.5, and OutBack and OutElastic
    // pass 1 on their way.
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InOutCubic:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump.
            if (t < 0.5f) {
                return 4 * t * t * t;
            } else {
                float u = 2 * t - 2;
                return 0.5f * u * u * u + 1;
            }
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutElastic: {
            // The formula below gives about 1.0005 at t = 1, so the ends are returned exactly.
            if (t == 0 || t == 1) {
                return t;
            }
            float s = kElasticPeriod / 4;
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

std::string_view Easing::Name(Ease ease) {
    auto index = static_cast<size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Linear");
}

std::optional<Ease> Easing::Parse(std::string_view name) {
    // Both sides are normalised, so "in-out_sine" finds InOutSine.
    std::string wanted = Normalised(name);
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (Normalised(kNames[i]) == wanted) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

}  // namespace Engine
