#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace clawline {

class Collider;
class PhysicsWorld;

/// How AddForce and AddTorque read their amount.
enum class ForceMode {
    Force,          ///< mass × acceleration, over the next step
    Acceleration,   ///< over the next step, whatever the mass
    Impulse,        ///< an instant change of momentum
    VelocityChange, ///< an instant change of velocity, whatever the mass
};

/// Axes a body may not move along or turn about; combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                             static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

/// A body simulated by the physics world, with the shapes of its node and of child nodes that
/// have no body of their own as one compound. Dynamic bodies move their node after every step;
/// kinematic ones follow their node. Its centre of mass is the node's origin.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms; 1 by default.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Kinematic bodies follow their node and push dynamic ones; forces do not move them.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Fraction of linear speed lost per second, 0..1 (0 by default).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// Fraction of angular speed lost per second, 0..1 (0.05 by default).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vec3 impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// Resting bodies fall asleep unless this is off, kinematic ones too: a sleeping body wakes
    /// when something hits it, when its node is moved, or when a force, a velocity or a joint's
    /// motor is given to it.
    bool SleepingAllowed() const { return _sleepingAllowed; }
    void SetSleepingAllowed(bool allowed);
    bool IsSleeping() const;
    void WakeUp();

    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    void SetFreezeRotation(bool freeze);

    /// Off, this body's shapes never touch the bodies and shapes below it in its node tree: a
    /// ragdoll's root with its own limbs (on by default).
    bool TouchesOwnTree() const { return _touchesOwnTree; }
    void SetTouchesOwnTree(bool touches);

    /// Sweeps fast bodies between steps so they do not pass through thin shapes (off by default).
    bool ContinuousCollision() const { return _continuous; }
    void SetContinuousCollision(bool continuous);

    /// The pose in the simulation (the node's pose when the body is not in a world).
    Vec3 Position() const;
    Quat Rotation() const;

    /// In a physics world now (enabled, on an active node, with a world running).
    bool InWorld() const { return _inWorld; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Leaves the world while the node is not simulated, and joins it again when it is.
    void OnSimulationChanged() override;

private:
    friend class ContactTracker;
    friend class PhysicsQuery;
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _body;
    static constexpr std::size_t RESERVED_SHAPES = 8;
    static constexpr std::size_t RESERVED_TRIGGERS = 2;
    std::vector<Collider*> _shapes;   ///< compound children, in joining order
    std::vector<Collider*> _attached; ///< triggers of this body, standing alone
    PhysicsProxy _proxy;
    std::uint64_t _key = 0;
    std::uint64_t _syncedVersion = 0;
    int _depth = 0;      ///< in the node tree, for the order of writing poses back
    bool _awake = false; ///< awake when the step began
    bool _inWorld = false;
    bool _dirty = false; ///< compound to rebuild

    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _sleepingAllowed = true;
    bool _continuous = false;
    bool _touchesOwnTree = true;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    Vec3 _velocity{};        ///< kept while out of the world
    Vec3 _angularVelocity{}; ///< kept while out of the world
    Vec3 _preStepVelocity{};
    Vec3 _preStepPosition{};
};

} // namespace clawline
