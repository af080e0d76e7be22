/*
 * Implements the colour, rotation and matrix operations declared in Math.h. Rotations are built
 * from AngleAxis and combined with the quaternion product; TRS turns one into matrix columns, and
 * InverseAffine undoes such a matrix. Matrices are indexed m[column][row] and multiply column
 * vectors, so translation sits in m[3] and the right-hand factor of a product acts first. Nothing
 * here keeps state.
 */
#include "engine/core/Math.h"

namespace Engine {

int Mathf::HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool Color::FromHex(std::string_view digits, Color& out) {
    if (digits.size() != 6 && digits.size() != 8) {
        return false;
    }
    float channels[4] = {1, 1, 1, 1};
    // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int hi = Mathf::HexDigit(digits[i]);
        const int lo = Mathf::HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Color Color::HSVToRGB(float h, float s, float v) {
    // Wraps the hue into one turn, so -0.25 becomes 0.75.
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.0f;
    float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    // Each sixth of the hue circle has one full channel, one partial and one at zero. Hue 0.5 with
    // s = v = 1 gives hp = 3, c = 1 and x = 1, so case 3 yields cyan. The % 6 sends a hue that
    // rounds up to exactly 1 back to red.
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    // Lifts all three channels equally so that the largest one ends up at v.
    float m = v - c;
    return {r + m, g + m, b + m, 1.0f};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler() for q = qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    float ey;
    float ez;
    // Near 90 degrees of pitch, Y and Z turn about the same axis and cannot be told apart, so the
    // whole turn goes to Y. Euler({90, 30, 10}) reads back as (90, 20, 0). The limit is reached at
    // about 89.2 degrees, and the pitch is then given as exactly 90.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(kPi / 2, sinX);
        ey = 2.0f * std::atan2(y, w);
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    // Angles come out as 0 to 360, so -90 reads as 270.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

// Hamilton product: (a * b) * v equals a * (b * v), so b turns the vector first. Swapping the
// operands changes the result.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives the same result as q * v * inverse(q) with two cross products. It holds for unit
// quaternions only.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa;
    float wb;
    // For nearly equal rotations sin(theta) approaches zero and the division would lose precision,
    // so the weights are linear. The normalisation below restores unit length.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(dot);
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                 a.w * wa + b.w * wb};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Each column is a rotated axis times its scale, so a point is scaled, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    Vector3 ax = r * Vector3{1, 0, 0} * s.x;
    Vector3 ay = r * Vector3{0, 1, 0} * s.y;
    Vector3 az = r * Vector3{0, 0, 1} * s.z;
    out.m[0][0] = ax.x, out.m[0][1] = ax.y, out.m[0][2] = ax.z, out.m[0][3] = 0;
    out.m[1][0] = ay.x, out.m[1][1] = ay.y, out.m[1][2] = ay.z, out.m[1][3] = 0;
    out.m[2][0] = az.x, out.m[2][1] = az.y, out.m[2][2] = az.z, out.m[2][3] = 0;
    out.m[3][0] = t.x, out.m[3][1] = t.y, out.m[3][2] = t.z, out.m[3][3] = 1;
    return out;
}

// The camera looks along -z, and depth maps to -1 at n and 1 at f. With n = 1 and f = 3, m[2][2]
// is -2 and m[3][2] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. n and f must
// differ.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    Matrix4x4 out;
    float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
    out.m[0][0] = t / aspect;
    out.m[1][1] = t;
    out.m[2][2] = -(f + n) / (f - n);
    out.m[2][3] = -1;
    out.m[3][2] = -2.0f * f * n / (f - n);
    out.m[3][3] = 0;
    return out;
}

// World-to-camera matrix: the camera axes fill the rows, which inverts the rotation, and the dot
// products move eye to the origin. If up is parallel to the view direction, s and u become zero
// and the matrix collapses.
Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Vector3 f = (target - eye).Normalized();
    Vector3 s = Vector3::Cross(f, up).Normalized();
    Vector3 u = Vector3::Cross(s, f);
    Matrix4x4 out;
    out.m[0][0] = s.x, out.m[1][0] = s.y, out.m[2][0] = s.z;
    out.m[0][1] = u.x, out.m[1][1] = u.y, out.m[2][1] = u.z;
    out.m[0][2] = -f.x, out.m[1][2] = -f.y, out.m[2][2] = -f.z;
    out.m[3][0] = -Vector3::Dot(s, eye);
    out.m[3][1] = -Vector3::Dot(u, eye);
    out.m[3][2] = Vector3::Dot(f, eye);
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[k][r] * o.m[c][k];
            }
            out.m[c][r] = sum;
        }
    }
    return out;
}

Vector4 Matrix4x4::MultiplyPoint4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2],
            m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = MultiplyPoint4(p);
    // A w of 0 has no finite point, so the coordinates are returned undivided.
    return v.w != 0 && v.w != 1 ? Vector3{v.x / v.w, v.y / v.w, v.z / v.w} : Vector3{v.x, v.y, v.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// Assumes the bottom row is 0, 0, 0, 1 and does not read it. For scale 2 and translation (4, 0, 0)
// the result is scale 0.5 and translation (-2, 0, 0).
Matrix4x4 Matrix4x4::InverseAffine() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A matrix that cannot be inverted, such as one with a zero scale, gives an all-zero 3x3 part
    // instead of infinities.
    float inv = det != 0 ? 1.0f / det : 0.0f;
    Matrix4x4 out;
    out.m[0][0] = (e * i - f * h) * inv;
    out.m[1][0] = (c * h - b * i) * inv;
    out.m[2][0] = (b * f - c * e) * inv;
    out.m[0][1] = (f * g - d * i) * inv;
    out.m[1][1] = (a * i - c * g) * inv;
    out.m[2][1] = (c * d - a * f) * inv;
    out.m[0][2] = (d * h - e * g) * inv;
    out.m[1][2] = (b * g - a * h) * inv;
    out.m[2][2] = (a * e - b * d) * inv;
    Vector3 t{m[3][0], m[3][1], m[3][2]};
    Vector3 nt = out.MultiplyVector(t);
    out.m[3][0] = -nt.x, out.m[3][1] = -nt.y, out.m[3][2] = -nt.z;
    return out;
}

}  // namespace Engine
