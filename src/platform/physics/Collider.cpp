/*
 * Keeps a shape component in step with the physics world. Enabling it or resuming simulation adds
 * it, the reverse removes it, and edits in between go through ReplaceCollider. While _world is
 * null, setters only store values.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

namespace clawline {

Collider::Collider(Vec3 center) : _center(center) {}
Collider::~Collider() = default;

void Collider::SetCenter(Vec3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_world) _world->ReplaceCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_world) return _world->OwnerOf(*this);
    // Outside the world there is no owner to look up, so the node tree is searched; characters
    // never join a body.
    return IsCharacter() ? nullptr : Node().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    if (!Node().SimulatedInHierarchy()) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->AddCollider(*this);
}

void Collider::OnSimulationChanged() {
    // The qualified calls bypass subclass overrides, and the _world test prevents joining twice.
    if (!Node().SimulatedInHierarchy())
        Collider::OnDisable();
    else if (!_world)
        Collider::OnEnable();
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    _shapeDirty = true;
    if (_world) _world->ReplaceCollider(*this);
}

void Collider::ShapePose(Vec3& position, Quat& rotation) const {
    const SceneNode& node = Node();
    position = node.TransformPoint(_center);
    rotation = node.Rotation();
}

} // namespace clawline
