#pragma once

#include "platform/core/Vec3.h"

#include <cmath>

namespace clawline {

/// A rotation. Euler angles are degrees applied z, then x, then y about the parent's axes;
/// positive x tips the nose down, positive y turns forward toward +x, positive z turns +x
/// toward +y.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Any angles, negative or past 360, are accepted.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
    /// Degrees, each in [0, 360). Looking straight up or down, z reads 0 and y carries the turn.
    Vec3 EulerAngles() const;

    /// Rotation about axis (need not be unit); a zero axis gives Identity.
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// Rotation whose Forward() is forward and whose Up() is as near up as it can be. A zero
    /// forward gives Identity; a forward along up turns the least from +z.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    /// Shortest rotation taking direction from onto direction to.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    /// Angle in degrees, 0..180, of the rotation taking a to b.
    static float Angle(Quat a, Quat b);
    static constexpr float Dot(Quat a, Quat b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Constant-speed interpolation the short way, t clamped to 0..1.
    static Quat Slerp(Quat a, Quat b, float t);
    /// As Slerp, but t outside 0..1 carries on past a or b along the same turn.
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    /// Cheaper than Slerp (normalised component blend, short way), t clamped to 0..1.
    static Quat Lerp(Quat a, Quat b, float t);
    /// Turns from toward to by at most maxDegrees, never past it.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);

    Quat Inverse() const;
    /// Unit length; a zero quaternion gives Identity.
    Quat Normalized() const;

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
};

/// Composition: (a * b) rotates by b first, then by a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v (q is taken to be unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part: fewer products than q v q*.
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}

constexpr bool operator==(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) {
    return !(a == b);
}

/// Same rotation within eps per component; q and -q are the same rotation.
bool ApproxEqual(Quat a, Quat b, float eps = 1e-5f);

inline Vec3 Quat::Forward() const {
    return *this * Vec3::Forward();
}
inline Vec3 Quat::Right() const {
    return *this * Vec3::Right();
}
inline Vec3 Quat::Up() const {
    return *this * Vec3::Up();
}

} // namespace clawline
