#pragma once

#include <concepts>

#include "engine/core/Math.h"

namespace Engine {

/// The kinds of value a tween can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color> || std::same_as<T, Quaternion>;

/// What a tween moves: a value reached through a setter. The manager calls `Capture` once,
/// when the tween starts playing (after its delay), and then `Apply` with the eased progress,
/// which may leave 0..1 for the overshooting curves.
class TweenProperty {
public:
    virtual ~TweenProperty() = default;
    virtual void Capture() = 0;
    virtual void Apply(float easedT) = 0;
    /// Swaps the ends so that the value jumps to the given one now and tweens back to where
    /// it was; false when the property cannot read its current value.
    virtual bool MakeFrom() { return false; }
    /// Makes the given end an offset from the start value.
    virtual bool MakeRelative() { return false; }
};

namespace TweenMath {
// Unclamped, so that OutBack and OutElastic overshoot the end as they should.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return Vector2::Lerp(a, b, t);
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return Vector3::Lerp(a, b, t);
}
inline Color Lerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
inline Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    return Quaternion::Slerp(a, b, t);
}

inline float Add(float a, float b) {
    return a + b;
}
inline Vector2 Add(Vector2 a, Vector2 b) {
    return a + b;
}
inline Vector3 Add(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// A relative rotation turns about the value's own axes.
inline Quaternion Add(Quaternion a, Quaternion b) {
    return a * b;
}
}  // namespace TweenMath

}  // namespace Engine
