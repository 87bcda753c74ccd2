#pragma once

#include <cmath>

namespace clawline {

/// Scalar helpers shared by gameplay and the engine. Angles are in degrees.
struct Mathf final {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG2RAD = PI / 180.0f;
    static constexpr float RAD2DEG = 180.0f / PI;
    /// Lengths and differences below this count as zero (1e-6, a micrometre in world units).
    static constexpr float EPSILON = 1e-6f;

    Mathf() = delete;

    static constexpr float Clamp(float v, float lo, float hi) {
        return v < lo ? lo : (v > hi ? hi : v);
    }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }

    /// Interpolates with t clamped to 0..1.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }

    /// Steps toward target by at most maxDelta without overshooting.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    /// Wraps t into 0..length (length must be positive).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    /// Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length) {
        return length - Abs(Repeat(t, length * 2.0f) - length);
    }

    /// Shortest signed difference from a to b, in -180..180.
    static float DeltaAngle(float a, float b) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    /// Interpolates angles the short way round; the result is not wrapped.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    /// Equal within a few units in the last place (absolute near zero).
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) <= Max(EPSILON * Max(Abs(a), Abs(b)), EPSILON);
    }

    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    /// Halves go to the even neighbour (2.5 -> 2), as the default rounding mode does.
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
    static float RoundHalfEven(float f) { return std::nearbyint(f); }

    /// Hermite ease between from and to, t clamped to 0..1.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }
};

} // namespace clawline
