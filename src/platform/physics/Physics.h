#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <vector>

namespace clawline {

/// Queries and settings of the current physics world, for code that has no world at hand.
class Physics final {
public:
    Physics() = delete;

    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);

    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = PhysicsWorld::INFINITE_DISTANCE,
                        LayerMask mask = LayerMask::All(),
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = PhysicsWorld::INFINITE_DISTANCE,
                           LayerMask mask = LayerMask::All(),
                           QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                LayerMask mask = LayerMask::All(),
                                                QueryTriggers triggers = QueryTriggers::Collide);
    /// As above, filling a caller's list (no allocation once it has grown).
    static std::size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                     LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Collide);
};

} // namespace clawline
