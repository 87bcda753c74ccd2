#include "platform/core/Quat.h"

#include <cmath>

namespace clawline {

namespace {

// The trigonometry runs in double so read-backs and slerps lose nothing beyond the final
// rounding to float.
constexpr double DEG2RAD_D = 3.14159265358979323846 / 180.0;
constexpr double RAD2DEG_D = 180.0 / 3.14159265358979323846;

struct QuatD {
    double x, y, z, w;
};

QuatD ToDouble(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

Quat ToFloat(QuatD q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

QuatD Mul(QuatD a, QuatD b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD NormalizedD(QuatD q) {
    double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len < 1e-12) return {0.0, 0.0, 0.0, 1.0};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

QuatD Conjugate(QuatD q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// Half-angle form of a rotation about a unit axis.
QuatD AxisRotation(double degrees, double ax, double ay, double az) {
    // The half angle repeats every 720 degrees; reducing first keeps many-turn angles precise.
    double half = std::fmod(degrees, 720.0) * DEG2RAD_D * 0.5;
    double s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

// Wraps into [0, 360); values within float noise of a full turn read as 0.
float WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    if (r >= 360.0 - 1e-4) r = 0.0;
    return static_cast<float>(r);
}

// Rotation whose columns are the images of +x, +y and +z.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    double m00 = r.x, m10 = r.y, m20 = r.z;
    double m01 = u.x, m11 = u.y, m21 = u.z;
    double m02 = f.x, m12 = f.y, m22 = f.z;
    double trace = m00 + m11 + m22;
    QuatD q{};
    // Divide by the largest of w, x, y, z so no branch loses precision near a half turn.
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return ToFloat(NormalizedD(q));
}

} // namespace

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    QuatD qx = AxisRotation(xDegrees, 1.0, 0.0, 0.0);
    QuatD qy = AxisRotation(yDegrees, 0.0, 1.0, 0.0);
    QuatD qz = AxisRotation(zDegrees, 0.0, 0.0, 1.0);
    return ToFloat(Mul(qy, Mul(qx, qz)));
}

Quat Quat::Euler(Vec3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 Quat::EulerAngles() const {
    QuatD q = NormalizedD(ToDouble(*this));
    // The rotation matrix of qy * qx * qz has m12 = -sin x, (m02, m22) = cos x (sin y, cos y)
    // and (m10, m11) = cos x (sin z, cos z).
    double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    double m20 = 2.0 * (q.x * q.z - q.w * q.y);
    double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

    double cosX = std::hypot(m10, m11);
    // atan2 rather than asin: asin loses half its digits as x nears +-90.
    double ex = std::atan2(-m12, cosX);
    double ey = 0.0;
    double ez = 0.0;
    if (cosX > 1e-4) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Straight up or down, y and z turn about the same axis; keep the turn in y.
        ey = std::atan2(-m20, m00);
    }
    return {WrapDegrees(ex * RAD2DEG_D), WrapDegrees(ey * RAD2DEG_D), WrapDegrees(ez * RAD2DEG_D)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    double ax = axis.x, ay = axis.y, az = axis.z;
    double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len < 1e-12) return Identity();
    return ToFloat(AxisRotation(degrees, ax / len, ay / len, az / len));
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    Vec3 r = Vec3::Cross(up.Normalized(), f);
    // An up along forward (or no up) leaves the roll undefined; the least turn from +z is
    // always a valid answer.
    if (r.Length() < 1e-4f) return FromToRotation(Vec3::Forward(), f);
    r.Normalize();
    return FromBasis(r, Vec3::Cross(f, r), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 f = from.Normalized();
    Vec3 t = to.Normalized();
    if (f == Vec3::Zero() || t == Vec3::Zero()) return Identity();
    double d = Vec3::Dot(f, t);
    if (d >= 1.0 - 1e-7) return Identity();
    if (d <= -1.0 + 1e-6) {
        // Opposite directions: any axis square to from will do; pick the steadier one.
        Vec3 axis = Vec3::Cross(f, std::abs(f.x) < 0.9f ? Vec3::Right() : Vec3::Up());
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(f, t);
    return ToFloat(NormalizedD({c.x, c.y, c.z, 1.0 + d}));
}

float Quat::Angle(Quat a, Quat b) {
    // atan2 of the relative rotation stays accurate near 0, where acos of the dot does not.
    QuatD r = Mul(Conjugate(NormalizedD(ToDouble(a))), NormalizedD(ToDouble(b)));
    double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(s, std::abs(r.w)) * RAD2DEG_D);
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
    QuatD qa = NormalizedD(ToDouble(a));
    QuatD qb = NormalizedD(ToDouble(b));
    // a * r^t with r = a^-1 b: the same as the sine-weighted blend on 0..1, and it keeps
    // turning about the same axis for t past either end.
    QuatD r = Mul(Conjugate(qa), qb);
    if (r.w < 0.0) r = {-r.x, -r.y, -r.z, -r.w};
    double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (s < 1e-9) return ToFloat(qa);
    double half = std::atan2(s, r.w) * t;
    double k = std::sin(half) / s;
    QuatD step{r.x * k, r.y * k, r.z * k, std::cos(half)};
    return ToFloat(NormalizedD(Mul(qa, step)));
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quat q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
           a.w + (sign * b.w - a.w) * t};
    return q.Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // Arriving hands back the target itself, so callers can test for it with ==.
    if (angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quat Quat::Inverse() const {
    float n = Dot(*this, *this);
    if (n == 0.0f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
    return ToFloat(NormalizedD(ToDouble(*this)));
}

bool ApproxEqual(Quat a, Quat b, float eps) {
    auto near = [eps](Quat p, Quat q) {
        return std::abs(p.x - q.x) <= eps && std::abs(p.y - q.y) <= eps &&
               std::abs(p.z - q.z) <= eps && std::abs(p.w - q.w) <= eps;
    };
    return near(a, b) || near(a, Quat{-b.x, -b.y, -b.z, -b.w});
}

} // namespace clawline
