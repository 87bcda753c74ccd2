/*
 * Forwards each call to the world that PhysicsWorld::Current() returns, asking for it anew every
 * time. Nothing is kept here between calls, so a change of current world takes effect at the next
 * call.
 */
#include "platform/physics/Physics.h"

namespace clawline {

Vec3 Physics::Gravity() {
    return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(Vec3 gravity) {
    PhysicsWorld::Current().SetGravity(gravity);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, hit, maxDistance, mask,
                                              triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    // This list is new on every call, so code that queries often does better with the overload
    // that fills its own list. The returned count is dropped because the list carries its size.
    std::vector<Collider*> out;
    PhysicsWorld::Current().OverlapSphere(center, radius, out, mask, triggers);
    return out;
}

std::size_t Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                   LayerMask mask, QueryTriggers triggers) {
    return PhysicsWorld::Current().OverlapSphere(center, radius, out, mask, triggers);
}

} // namespace clawline
