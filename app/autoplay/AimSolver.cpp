#include "autoplay/AimSolver.h"

#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

/// The physics steps at this interval; the throw is followed at the same pace.
constexpr float STEP = 0.02f;
/// A throw that takes longer than this has missed whatever it was meant for.
constexpr float LONGEST_FLIGHT = 4.0f;
/// Rounds of the fixed point; the head moves a few centimetres per degree, so three settle it.
constexpr int ROUNDS = 3;

struct Flight {
    /// Height above the target where the throw passes its horizontal distance; very low when it
    /// falls short.
    float Rise = -1e9f;
    float Time = LONGEST_FLIGHT;
};

Vec3 LaunchVelocity(const SeenClaw& claw, const SeenHeld& held, Heading heading) {
    Vec3 f = AimSolver::Direction(heading);
    float speed = claw.LaunchSpeed / held.Mass;
    return Vec3{f.x, f.y + claw.ThrowLob, f.z} * speed;
}

Vec3 StartOf(const SeenClaw& claw, const SeenHeld& held, Heading heading) {
    // The held object keeps its place under the claw head as the firing point turns.
    Heading now{claw.Yaw, claw.Pitch};
    Vec3 local = AimSolver::Unrotate(now, held.Position - claw.Position);
    return claw.Position + AimSolver::Rotate(heading, local);
}

float Horizontal(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

Flight Follow(const SeenClaw& claw, const SeenHeld& held, Heading heading, Vec3 target) {
    Vec3 p = StartOf(claw, held, heading);
    Vec3 v = LaunchVelocity(claw, held, heading);
    float keep = std::pow(Mathf::Clamp01(1.0f - held.Drag), STEP);
    Flight flight;
    for (float t = 0; t < LONGEST_FLIGHT; t += STEP) {
        Vec3 next = p;
        v += claw.Gravity * STEP;
        v *= keep;
        next += v * STEP;
        Vec3 flat{target.x - next.x, 0, target.z - next.z};
        Vec3 start{target.x - p.x, 0, target.z - p.z};
        // Passed the target's distance along the way: read the height there.
        if (Vec3::Dot(flat, start) <= 0.0f) {
            float a = Horizontal(start), b = Horizontal(flat);
            float share = a + b > 0 ? a / (a + b) : 1.0f;
            float y = p.y + (next.y - p.y) * share;
            flight.Rise = y - target.y;
            flight.Time = t + STEP * share;
            return flight;
        }
        p = next;
        if (p.y < target.y - 30.0f) break;
    }
    return flight;
}

} // namespace

float AimSolver::Wrap(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

Heading AimSolver::HeadingOf(Vec3 d) {
    float flat = Horizontal(d);
    return {std::atan2(d.x, d.z) * Mathf::RAD2DEG, std::atan2(-d.y, flat) * Mathf::RAD2DEG};
}

Vec3 AimSolver::Direction(Heading h) {
    return Rotate(h, Vec3::Forward());
}

// Euler angles apply z, then x, then y: pitch about x first, then yaw about y.
Vec3 AimSolver::Rotate(Heading h, Vec3 v) {
    float p = h.Pitch * Mathf::DEG2RAD, y = h.Yaw * Mathf::DEG2RAD;
    float cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y);
    Vec3 pitched{v.x, v.y * cp - v.z * sp, v.y * sp + v.z * cp};
    return {pitched.x * cy + pitched.z * sy, pitched.y, -pitched.x * sy + pitched.z * cy};
}

Vec3 AimSolver::Unrotate(Heading h, Vec3 v) {
    float p = h.Pitch * Mathf::DEG2RAD, y = h.Yaw * Mathf::DEG2RAD;
    float cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y);
    Vec3 yawed{v.x * cy - v.z * sy, v.y, v.x * sy + v.z * cy};
    return {yawed.x, yawed.y * cp + yawed.z * sp, -yawed.y * sp + yawed.z * cp};
}

Heading AimSolver::PointAt(const SeenClaw& claw, Vec3 target) {
    Heading now{claw.Yaw, claw.Pitch};
    Vec3 local = Unrotate(now, claw.Head - claw.Position);
    Heading h = HeadingOf(target - claw.Head);
    for (int i = 0; i < ROUNDS; ++i)
        h = HeadingOf(target - (claw.Position + Rotate(h, local)));
    return h;
}

ThrowSolution AimSolver::ThrowAt(const SeenClaw& claw, const SeenHeld& held, Vec3 target) {
    ThrowSolution best;
    best.Aim = PointAt(claw, target);
    for (int round = 0; round < ROUNDS; ++round) {
        Vec3 start = StartOf(claw, held, best.Aim);
        float yaw = HeadingOf(target - start).Yaw;
        // From the lowest aim up: the first that clears the target is the flattest lob, the one
        // least bent by anything misjudged.
        float lastPitch = claw.PitchLimit;
        Flight last = Follow(claw, held, {yaw, lastPitch}, target);
        bool found = last.Rise >= 0.0f;
        float foundPitch = lastPitch;
        Flight nearest = last;
        float nearestPitch = lastPitch;
        for (float pitch = claw.PitchLimit - 1.0f; !found && pitch >= -claw.PitchLimit;
             pitch -= 1.0f) {
            Flight f = Follow(claw, held, {yaw, pitch}, target);
            if (f.Rise >= 0.0f) {
                // Halve the degree between the two until the lob passes within a centimetre.
                float low = lastPitch, high = pitch;
                Flight mid = f;
                for (int i = 0; i < 12; ++i) {
                    float m = (low + high) * 0.5f;
                    mid = Follow(claw, held, {yaw, m}, target);
                    if (mid.Rise >= 0.0f)
                        high = m;
                    else
                        low = m;
                    if (std::fabs(mid.Rise) < 0.01f) break;
                }
                found = true;
                foundPitch = high;
                f = Follow(claw, held, {yaw, high}, target);
                last = f;
                break;
            }
            if (f.Rise > nearest.Rise) {
                nearest = f;
                nearestPitch = pitch;
            }
            lastPitch = pitch;
            last = f;
        }
        best.Reaches = found;
        best.Aim = {yaw, found ? foundPitch : nearestPitch};
        best.FlightTime = found ? last.Time : nearest.Time;
    }
    return best;
}

Vec3 AimSolver::ThrowPosition(const SeenClaw& claw, const SeenHeld& held, Heading heading,
                              float seconds) {
    Vec3 p = StartOf(claw, held, heading);
    Vec3 v = LaunchVelocity(claw, held, heading);
    float keep = std::pow(Mathf::Clamp01(1.0f - held.Drag), STEP);
    for (float t = 0; t < seconds; t += STEP) {
        v += claw.Gravity * STEP;
        v *= keep;
        p += v * STEP;
    }
    return p;
}

bool AimSolver::WithinLimits(const SeenClaw& claw, Heading h, float margin) {
    return std::fabs(h.Yaw) <= claw.YawLimit - margin &&
           std::fabs(h.Pitch) <= claw.PitchLimit - margin;
}

float AimSolver::Error(Heading from, Heading to) {
    return std::max(std::fabs(Wrap(to.Yaw - from.Yaw)), std::fabs(Wrap(to.Pitch - from.Pitch)));
}

} // namespace clawline
