/*
 * Makes the Bullet sphere from the radius times the largest scale axis, at least 0.0001 so a zero
 * radius still gives a shape.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace clawline {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(_radius * s, 1e-4f));
}

} // namespace clawline
