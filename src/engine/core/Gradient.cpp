/*
 * Blends linearly between the two keys around a time, holds the end colours outside the keys, and
 * gives white without keys.
 */
#include "engine/core/Gradient.h"

namespace Engine {

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) {
        return Color::White();
    }
    if (t <= keys.front().time) {
        return keys.front().color;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const GradientKey& a = keys[i - 1];
            const GradientKey& b = keys[i];
            float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25.
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

}  // namespace Engine
