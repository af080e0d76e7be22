/*
 * Small value types for vectors, colours, rotations and matrices, with scalar helpers beside them.
 * Operators return new values, so expressions chain without shared state. Default construction
 * gives a usable neutral value: zero vectors, opaque white, and the identity for rotations and
 * matrices. Quaternions and matrices stand to the left of what they transform, so in a product the
 * right-hand operand acts first.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine {

constexpr float kPi = 3.14159265358979323846f;
// Angles in this interface are degrees; the trigonometric functions take radians, so code converts
// at that boundary.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not checked and gives infinities or NaN.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Exact comparison of each component; use Mathf::Approximately per component where rounding
    // matters.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped, so values outside 0..1 extrapolate: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit: a Vector2 can be passed wherever a Vector3 is expected and gets z
    // = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        float l = Length();
        // A vector too short to have a usable direction becomes zero instead of being divided by
        // almost nothing. Callers therefore cannot count on length 1.
        return l > 1e-12f ? *this / l : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: X cross Y is +Z, and Y cross X is -Z.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

/// Linear RGBA colour, channels 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Multiplies channel by channel, alpha included, so white leaves a colour unchanged and
    // Clear() gives zero in every channel.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha blends like the other channels, and t is not clamped; a caller needing 0..1 clamps it
    // first.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    /// HSV (each 0..1) to RGB with alpha 1.
    static Color HSVToRGB(float h, float s, float v);
    /// "RRGGBB" or "RRGGBBAA" in hex digits of either case, without the '#'; alpha 1 when it is
    /// left out. False, with `out` untouched, for anything else.
    static bool FromHex(std::string_view digits, Color& out);
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// Unit quaternion. Euler angles are degrees, applied in the order Z, then X, then Y (the
/// convention of the authoring tools our content comes from).
struct Quaternion {
    // The default has w = 1, which is no rotation; all four at zero would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 EulerAngles() const;
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // Negating the vector part inverts the rotation only while the quaternion has unit length, as
    // no division by the squared length is done.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
};

/// Column-major 4x4 matrix, m[column][row].
struct Matrix4x4 {
    // Code that fills a matrix relies on this identity start: LookAt leaves its bottom row
    // untouched, while Perspective has to overwrite m[3][3] with 0.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector4 MultiplyPoint4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 InverseAffine() const;
};

namespace Mathf {
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t is clamped here, unlike in the Lerp functions of the vector and colour types.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Works for a falling range as well: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. Equal
// ends give 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never drops below 1e-6. Around 1000 it is
    // about 0.001, so 1000 and 1000.0005 count as equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
/// The value of one hexadecimal digit of either case; -1 for any other character.
int HexDigit(char c);
}  // namespace Mathf

}  // namespace Engine
