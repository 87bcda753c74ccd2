#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Mathf.h"
#include "platform/core/Vec2.h"

#include <cmath>

namespace clawline {

/// Positions, directions and Euler angles. The world is left-handed: +x right, +y up, +z forward.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr float& operator[](int i) {
        CLAW_ASSERT(i >= 0 && i < 3, "Vec3 index out of range");
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        CLAW_ASSERT(i >= 0 && i < 3, "Vec3 index out of range");
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vec3 Normalized() const {
        float len = Length();
        return len > Mathf::EPSILON ? Vec3{x / len, y / len, z / len} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// The usual formula, so Cross(Right, Up) == Forward in our left-handed world.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}.Length(); }
    /// Component-wise product.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 Min(Vec3 a, Vec3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vec3 Max(Vec3 a, Vec3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    /// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(Vec3 a, Vec3 b) {
        // atan2 of sine and cosine stays accurate for nearly parallel vectors, where acos does not.
        return std::atan2(Cross(a, b).Length(), Dot(a, b)) * Mathf::RAD2DEG;
    }

    /// The part of v along onNormal (which need not be unit); zero for a zero normal.
    static Vec3 Project(Vec3 v, Vec3 onNormal) {
        float sqr = onNormal.SqrLength();
        if (sqr < Mathf::EPSILON * Mathf::EPSILON) return Zero();
        float k = Dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    /// What is left of v after removing its part along planeNormal.
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
        Vec3 along = Project(v, planeNormal);
        return {v.x - along.x, v.y - along.y, v.z - along.z};
    }
    /// Shortens v to maxLength if it is longer; keeps its direction.
    static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
        float sqr = v.SqrLength();
        if (sqr <= maxLength * maxLength) return v;
        float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k, v.z * k};
    }
    /// Steps toward target by at most maxDistance without overshooting.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
        Vec3 d{target.x - current.x, target.y - current.y, target.z - current.z};
        float dist = d.Length();
        if (dist <= maxDistance || dist == 0.0f) return target;
        float k = maxDistance / dist;
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
    }

    /// Interpolates with t clamped to 0..1.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator*(Vec3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, Vec3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator/(Vec3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
constexpr bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
    return !(a == b);
}

/// Drops z: world x/y to a 2D vector.
constexpr Vec2 ToVec2(Vec3 v) {
    return {v.x, v.y};
}
/// Lifts a 2D vector into the world at depth z.
constexpr Vec3 ToVec3(Vec2 v, float z = 0.0f) {
    return {v.x, v.y, z};
}

} // namespace clawline
