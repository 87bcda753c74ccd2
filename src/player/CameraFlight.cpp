/*
 * Finds a camera arc by trial: LiftOver raises it a metre at a time, and IsClear tests spheres at
 * points that At computes along it.
 */
#include "player/CameraFlight.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace clawline {

namespace {

/// Samples along the arc this far apart, well under twice the clearance, so nothing thin
/// slips between two of them.
constexpr float SAMPLE_SPACING = 0.4f;

} // namespace

Vec3 CameraFlight::At(Vec3 from, Vec3 to, float lift, float t) {
    // The factor 4t(1 - t) is 0 at both ends and 1 halfway; a lift of 8 adds 6 at t = 0.25.
    return Vec3::LerpUnclamped(from, to, t) + Vec3::Up() * (lift * 4.0f * t * (1.0f - t));
}

bool CameraFlight::IsClear(Vec3 from, Vec3 to, float lift) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return true;
    world->SyncTransforms();
    // Twice the lift allows for the climb and the descent: 10 m apart with lift 3 gives 16 m, so
    // 40 intervals.
    float length = Vec3::Distance(from, to) + 2.0f * lift;
    int samples = std::max(2, static_cast<int>(std::ceil(length / SAMPLE_SPACING)));
    std::vector<Collider*> touched;
    for (int i = 0; i <= samples; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(samples);
        if (world->OverlapSphere(At(from, to, lift, t), CLEARANCE, touched) > 0) return false;
    }
    return true;
}

float CameraFlight::LiftOver(Vec3 from, Vec3 to) {
    for (float lift = 0.0f; lift < MAX_LIFT; lift += 1.0f)
        if (IsClear(from, to, lift)) return lift;
    // This height is returned without being tested.
    return MAX_LIFT;
}

} // namespace clawline
