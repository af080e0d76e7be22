/*
 * Turns a running time into a time inside the clip and blends the keyframes around it into one
 * vector. LocalTime's result is what Sample expects as its time, once for each channel of a track.
 * Sample's search relies on keys sorted by ascending time.
 */
#include "engine/render3d/AnimationClip.h"

#include <cmath>

namespace Engine {

float AnimationClip::LocalTime(float time) const {
    if (length <= 0) {
        return 0;
    }
    if (loop) {
        float t = std::fmod(time, length);
        // fmod keeps the sign of time: with a length of 2, a time of -0.5 stays -0.5 and becomes
        // 1.5 here.
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

Vector3 AnimationClip::Sample(const std::vector<Keyframe>& keys, float time,
                              Vector3 fallback) const {
    if (keys.empty()) {
        return fallback;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    size_t i = 1;
    while (i < keys.size() && keys[i].time < time) {
        ++i;
    }
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    if (interpolation == Interpolation::Linear) {
        return Vector3::Lerp(a.value, b.value, t);
    }
    // Tangents from the neighbouring keys; the first and last keys get none, so one-shot clips
    // settle softly and loops authored with equal end keys meet without a jump.
    auto tangent = [&](size_t k) {
        if (k == 0 || k + 1 >= keys.size()) {
            return Vector3{};
        }
        float dt = keys[k + 1].time - keys[k - 1].time;
        return dt > 0 ? (keys[k + 1].value - keys[k - 1].value) / dt : Vector3{};
    };
    // Tangents are in units per second, but the Hermite weights below expect them per step of t
    // from 0 to 1, hence the factor span.
    Vector3 ma = tangent(i - 1) * span;
    Vector3 mb = tangent(i) * span;
    float t2 = t * t;
    float t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    return a.value * h00 + ma * h10 + b.value * h01 + mb * h11;
}

}  // namespace Engine
