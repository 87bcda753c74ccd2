/*
 * A small value type for 2D arithmetic, passed by copy and defined wholly in the header. Compound
 * operators change the vector in place, while the free operators after the struct return a new
 * one. Whatever needs a square root goes through Length(), which is why those functions are not
 * constexpr.
 */
#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Mathf.h"

#include <cmath>

namespace clawline {

/// Screen positions, drag deltas and other 2D quantities.
struct Vec2 {
    float x = 0;
    float y = 0;

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }

    // Returns a reference, so v[1] = 3 writes y.
    constexpr float& operator[](int i) {
        CLAW_ASSERT(i >= 0 && i < 2, "Vec2 index out of range");
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        CLAW_ASSERT(i >= 0 && i < 2, "Vec2 index out of range");
        return i == 0 ? x : y;
    }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Divides each component without a zero check, so s must not be 0.
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Enough for comparing lengths, and it saves the square root.
    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vec2 Normalized() const {
        float len = Length();
        // {3, 4} has length 5 and gives {0.6, 0.8}; the threshold keeps a zero vector from turning
        // into NaN.
        return len > Mathf::EPSILON ? Vec2{x / len, y / len} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // The difference is written out because the free operator- is declared only after this struct.
    static float Distance(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}.Length(); }
    /// Interpolates with t clamped to 0..1.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside 0..1 extrapolates: from x = 2 to 6, t = 1.5 gives 8.
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator*(Vec2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vec2 operator*(float s, Vec2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vec2 operator/(Vec2 v, float s) {
    return {v.x / s, v.y / s};
}
// Exact comparison with no tolerance, so results that differ only by rounding are unequal, and a
// NaN component equals nothing.
constexpr bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
    return !(a == b);
}

} // namespace clawline
