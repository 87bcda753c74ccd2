#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace clawline {

class PhysicsWorld;
class Rigidbody;

/// Base of the joints: ties the Rigidbody on its own node to a connected body, or to the world
/// when there is none. The joint's frame is taken from the poses at the moment it first joins the
/// world (angles count from there) and kept while its bodies leave and come back.
class Joint : public Component {
public:
    ~Joint() override;

    /// Null ties the body to the world.
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    /// Pivot, in the own node's space.
    Vec3 Anchor() const { return _anchor; }
    void SetAnchor(Vec3 anchor);
    /// Main axis, in the own node's space: the hinge axis, the cone's twist axis.
    Vec3 Axis() const { return _axis; }
    void SetAxis(Vec3 axis);
    /// Whether the two bodies still collide with each other (off by default).
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    /// The joint is acting now (both bodies are in the world).
    bool Active() const;

protected:
    Joint();

    void OnEnable() override;
    void OnDisable() override;
    /// Leaves the world while the node is not simulated, and joins it again when it is.
    void OnSimulationChanged() override;

    /// The constraint between own (A) and connected (B) bodies; each frame's z axis is Axis.
    virtual std::unique_ptr<btTypedConstraint>
    MakeConstraint(btRigidBody& own, btRigidBody& connected, const btTransform& ownFrame,
                   const btTransform& connectedFrame) = 0;
    /// Pushes limits and motors into the live constraint.
    virtual void ApplySettings() {}
    /// Called before every step while the joint is active.
    virtual void BeforeStep() {}
    /// Subclasses call this when a setting changes.
    void SettingsChanged();
    btTypedConstraint* Constraint() const { return _constraint.get(); }
    /// The joint axis in world space (from the own body's current pose).
    Vec3 WorldAxis() const;

private:
    friend class PhysicsWorld;

    /// Frames change: the constraint is rebuilt from the current poses.
    void FramesChanged();

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btTypedConstraint> _constraint;
    Ref<Rigidbody> _connected;
    bool _hasConnected = false;
    Vec3 _anchor{};
    Vec3 _axis{1, 0, 0};
    bool _enableCollision = false;
    bool _framesValid = false;
    Vec3 _ownFramePosition{};
    Quat _ownFrameRotation{};
    Vec3 _connectedFramePosition{};
    Quat _connectedFrameRotation{};
};

} // namespace clawline
