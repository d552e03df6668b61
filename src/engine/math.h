#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
};
struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator==(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
// t modulo length, for a time that runs on from 0 over a positive length: exactly what std::fmod
// gives, without its cost. In double, the number of whole lengths times the length and its
// difference from t are exact (both are multiples of the length's last bit and the difference is
// within two lengths), so one correction of a quotient rounded by one leaves the exact remainder.
// Negative or not finite times, and more than 2^29 lengths, go to std::fmod.
inline float WrapTime(float t, float length) {
    if (t >= 0 && t < length) return t;
    const double q = std::floor(static_cast<double>(t) / static_cast<double>(length));
    if (!(t >= 0) || !(q < 0x1p29)) return std::fmod(t, length);
    double r = static_cast<double>(t) - q * static_cast<double>(length);
    if (r < 0)
        r += static_cast<double>(length);
    else if (r >= static_cast<double>(length))
        r -= static_cast<double>(length);
    return static_cast<float>(r);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

// A 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty). Used for world placement.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D FromTRS(Vec2 position, float rotationDeg, Vec2 scale) {
        const float r = rotationDeg * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return FromTurn(position, cs, sn, scale);
    }
    // The same from the cosine and sine of the rotation.
    static Affine2D FromTurn(Vec2 position, float cs, float sn, Vec2 scale) {
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const {
        const float det = a * d - b * c;
        if (det == 0) return {};
        const float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    float ScaleX() const { return std::hypot(a, b); }
    float ScaleY() const { return ScaleY(ScaleX()); }
    float ScaleY(float scaleX) const { return (a * d - b * c) / (scaleX == 0 ? 1 : scaleX); }
    float RotationDeg() const { return std::atan2(b, a) / kDegToRad; }
};

}  // namespace engine
