#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Ref.h"

namespace clawline {

class Collider;
class Rigidbody;
class SceneNode;

/// What a ray, sphere cast or character sweep ran into. Held by handles, so a hit kept across
/// frames reads as empty once its object is gone.
struct RaycastHit {
    Ref<Collider> HitCollider;
    /// The body the shape moves with; empty for a static shape.
    Ref<Rigidbody> HitBody;
    /// The shape's own node.
    Ref<SceneNode> HitNode;
    Vec3 Point{};
    /// Surface normal at the hit, facing back along the cast.
    Vec3 Normal{};
    /// From the cast's origin; 0 for a sphere that starts inside the shape.
    float Distance = 0;
};

} // namespace clawline
