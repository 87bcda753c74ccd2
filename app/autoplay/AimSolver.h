#pragma once

#include "autoplay/BotSight.h"
#include "platform/core/Vec3.h"

namespace clawline {

/// A direction of the firing point in the game's own terms: yaw turns right from +z, and a
/// positive pitch tips the nose down. Degrees, -180..180.
struct Heading {
    float Yaw = 0;
    float Pitch = 0;
};

/// Where a throw goes when released at a heading.
struct ThrowSolution {
    Heading Aim;
    /// Seconds from the release to the target.
    float FlightTime = 0;
    /// True when the lob reaches the target; false when Aim is the nearest it comes.
    bool Reaches = false;
};

/// The geometry of aiming, worked out from what the game reports: which heading puts the
/// targeting cast through a point, and which heading lobs a held object onto one. The claw head
/// sits below and ahead of the firing point and turns with it, so every answer is a fixed point
/// found by a few rounds of "turn, see where the head is now, point again".
class AimSolver final {
public:
    AimSolver() = delete;

    static Heading HeadingOf(Vec3 direction);
    static Vec3 Direction(Heading heading);
    /// A vector of the firing point's own space turned into the world at that heading, and back.
    static Vec3 Rotate(Heading heading, Vec3 local);
    static Vec3 Unrotate(Heading heading, Vec3 world);

    /// The heading at which the cast from the claw head runs through target.
    static Heading PointAt(const SeenClaw& claw, Vec3 target);
    /// The heading that lobs what the claw holds onto target, as the throw launches it: an
    /// impulse of the launch speed along the aim raised by the lob, then gravity and drag.
    static ThrowSolution ThrowAt(const SeenClaw& claw, const SeenHeld& held, Vec3 target);
    /// Where a throw at this heading is after `seconds`.
    static Vec3 ThrowPosition(const SeenClaw& claw, const SeenHeld& held, Heading heading,
                              float seconds);

    /// Inside the firing point's turning limits, with `margin` degrees to spare.
    static bool WithinLimits(const SeenClaw& claw, Heading heading, float margin);
    /// The larger of the yaw and pitch differences, in degrees.
    static float Error(Heading from, Heading to);
    /// Degrees in -180..180.
    static float Wrap(float degrees);
};

} // namespace clawline
