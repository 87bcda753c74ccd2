#pragma once

#include "platform/core/Vec3.h"

namespace clawline {

class Collider;
class Rigidbody;
class SceneNode;

/// A solid contact that has just begun, as one side sees it. The pointers are valid for the
/// length of the OnCollisionEnter call only.
struct Collision {
    /// The other side's shape, its body (null when static) and its node.
    Collider* OtherCollider = nullptr;
    Rigidbody* OtherBody = nullptr;
    SceneNode* OtherNode = nullptr;
    /// This side's shape (on this node or, for a body's compound, on one of its children).
    Collider* ThisCollider = nullptr;
    /// A point of the contact, midway between the two surfaces.
    Vec3 Point{};
    /// Points from the other shape towards this one.
    Vec3 Normal{};
    /// Velocity of the other side relative to this one just before the step that made contact.
    Vec3 RelativeVelocity{};
};

} // namespace clawline
