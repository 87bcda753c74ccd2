#pragma once

#include "platform/core/Vec3.h"

namespace clawline {

/// The camera's flights between two views: an arc raised just high enough that the camera
/// passes over whatever stands between (walls, rings, enemies' heads) instead of through it.
class CameraFlight final {
public:
    CameraFlight() = delete;

    /// What the camera keeps between itself and any shape on the way, metres.
    static constexpr float CLEARANCE = 0.6f;
    /// The highest an arc is raised, metres; past this the way is taken as it is.
    static constexpr float MAX_LIFT = 24.0f;

    /// How high the middle of the arc from `from` to `to` must rise so that no shape of the
    /// physics world comes within CLEARANCE of it: 0 when the straight way is clear, else the
    /// lowest whole metre found. Without a physics world the straight way is taken.
    static float LiftOver(Vec3 from, Vec3 to);
    /// The point at fraction t (0..1) along the arc: the straight way, raised by lift at its
    /// middle and not at all at either end.
    static Vec3 At(Vec3 from, Vec3 to, float lift, float t);
    /// Whether the arc passes clear of every shape.
    static bool IsClear(Vec3 from, Vec3 to, float lift);
};

} // namespace clawline
