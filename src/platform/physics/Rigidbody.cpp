/*
 * Keeps a body's settings and velocities in plain fields and passes them to its Bullet body while
 * it is in a physics world. Enabling the component, or its node becoming simulated, joins the
 * current engine's world; the opposite leaves it. Setters store the value first and call into the
 * world only when the body is in one, so they work in any state. Forces, torques and wake-ups go
 * straight to Bullet and do nothing outside a world.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace clawline {

Rigidbody::Rigidbody() {
    // Room for the shapes it will carry, taken when the level is built: a level whose bodies
    // join the simulation in the middle of play (the next one, as the exit opens) must not
    // grow these lists then.
    _shapes.reserve(RESERVED_SHAPES);
    _attached.reserve(RESERVED_TRIGGERS);
}
// Defined here because the unique_ptr members need the complete Bullet types to delete them, and
// the header only forward-declares those.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    if (!Node().SimulatedInHierarchy()) return;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->AddBody(*this);
}

// The _world test keeps a body that has already joined from being added a second time.
void Rigidbody::OnSimulationChanged() {
    if (!Node().SimulatedInHierarchy())
        OnDisable();
    else if (!_world)
        OnEnable();
}

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes a mass of zero to mean a static body, so zero, negative and NaN input all
    // become 0.001.
    _mass = mass > 0.0f ? mass : 1e-3f;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
    if (_sleepingAllowed == allowed) return;
    _sleepingAllowed = allowed;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    auto bits = static_cast<std::uint8_t>(_constraints);
    auto rotation = static_cast<std::uint8_t>(RigidbodyConstraints::FreezeRotation);
    // Only the three rotation bits change: with FreezePositionY (2) set, freezing gives 2 | 56 =
    // 58 and unfreezing gives 2 again. Unfreezing also clears a rotation axis that was frozen on
    // its own.
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? bits | rotation : bits & ~rotation));
}

void Rigidbody::SetTouchesOwnTree(bool touches) {
    if (_touchesOwnTree == touches) return;
    _touchesOwnTree = touches;
    if (_inWorld) _world->ApplyTreeFilter(*this);
}

void Rigidbody::SetContinuousCollision(bool continuous) {
    _continuous = continuous;
    if (_inWorld) _world->ApplyBodySettings(*this);
}

Vec3 Rigidbody::Velocity() const {
    return _inWorld ? FromBt(_body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    _velocity = velocity;
    if (!_inWorld) return;
    _body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a Bullet body by itself; passing true wakes kinematic ones
    // too.
    _body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return _inWorld ? FromBt(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    _angularVelocity = velocity;
    if (!_inWorld) return;
    _body->setAngularVelocity(ToBt(velocity));
    _body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // Kinematic bodies ignore forces, as they ignore everything but their node.
    if (!_inWorld || _kinematic) return;
    btVector3 f = ToBt(force);
    _body->activate(true);
    switch (mode) {
    case ForceMode::Force:
        _body->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 10 on a
        // mass of 2 is applied as a force of 20.
        _body->applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        _body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        _body->applyCentralImpulse(f * _mass);
        break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!_inWorld || _kinematic) return;
    btVector3 t = ToBt(torque);
    _body->activate(true);
    switch (mode) {
    case ForceMode::Force:
        _body->applyTorque(t);
        break;
    case ForceMode::Impulse:
        _body->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // Scale by the inertia so the change is the same whatever the body's shape.
        btVector3 inertia = _body->getLocalInertia();
        // The inertia is diagonal only in the body's own axes, so the torque is turned into them,
        // scaled, and turned back. Unrotated, with inertia (2, 1, 1), a request of (3, 0, 0) is
        // applied as (6, 0, 0) and changes the spin by 3.
        btVector3 local = _body->getWorldTransform().getBasis().transpose() * t;
        local *= inertia;
        btVector3 world = _body->getWorldTransform().getBasis() * local;
        if (mode == ForceMode::Acceleration)
            _body->applyTorque(world);
        else
            _body->applyTorqueImpulse(world);
        break;
    }
    }
}

bool Rigidbody::IsSleeping() const {
    // A body that is still counting down to sleep has another state and reads as awake.
    return _inWorld && _body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (_inWorld) _body->activate(true);
}

Vec3 Rigidbody::Position() const {
    // In a world this is Bullet's pose, so a node moved by code shows here only once the world has
    // taken the move in.
    return _inWorld ? FromBt(_body->getWorldTransform().getOrigin()) : Node().Position();
}

Quat Rigidbody::Rotation() const {
    return _inWorld ? FromBt(_body->getWorldTransform().getRotation()) : Node().Rotation();
}

} // namespace clawline
