/*
 * Connects a joint component to the physics world and sorts its edits by cost. A new body, anchor
 * or axis invalidates the frames and drops the constraint, while limits and motors are pushed into
 * the live one. Without a world or constraint, edits are only stored.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace clawline {

Joint::Joint() = default;
Joint::~Joint() = default;

Rigidbody* Joint::ConnectedBody() const {
    return _connected.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connected = body;
    _hasConnected = body != nullptr;
    FramesChanged();
}

void Joint::SetAnchor(Vec3 anchor) {
    _anchor = anchor;
    FramesChanged();
}

void Joint::SetAxis(Vec3 axis) {
    _axis = axis;
    FramesChanged();
}

void Joint::SetEnableCollision(bool enable) {
    _enableCollision = enable;
    // The frames stay valid here, so a hinge's angle still counts from its original starting pose.
    if (_world) _world->DropConstraint(*this);
}

bool Joint::Active() const {
    return _constraint != nullptr;
}

void Joint::OnEnable() {
    if (!Node().SimulatedInHierarchy()) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->AddJoint(*this);
}

void Joint::OnSimulationChanged() {
    if (!Node().SimulatedInHierarchy())
        OnDisable();
    else if (!_world)
        OnEnable();
}

void Joint::OnDisable() {
    if (_world) _world->RemoveJoint(*this);
}

void Joint::SettingsChanged() {
    // ApplySettings may use the constraint unchecked, as HingeJoint does, so it must not run
    // before one exists.
    if (_constraint) ApplySettings();
}

void Joint::FramesChanged() {
    _framesValid = false;
    if (_world) _world->DropConstraint(*this);
}

Vec3 Joint::WorldAxis() const {
    return Node().TransformDirection(_axis).Normalized();
}

} // namespace clawline
