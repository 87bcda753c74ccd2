#pragma once

#include "platform/physics/Joint.h"
#include "platform/physics/JointLimits.h"
#include "platform/physics/JointMotor.h"

namespace clawline {

/// Lets its body turn only about Axis through Anchor, optionally within limits and driven by a
/// motor. The angle is positive for a turn about Axis in the sense of Quat::AngleAxis.
class HingeJoint final : public Joint {
public:
    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    JointLimits Limits() const { return _limits; }
    void SetLimits(JointLimits limits);
    bool UseMotor() const { return _useMotor; }
    void SetUseMotor(bool use);
    JointMotor Motor() const { return _motor; }
    void SetMotor(JointMotor motor);

    /// Degrees from the starting pose; 0 while the joint is not active.
    float Angle() const;
    /// Degrees per second about the axis; 0 while the joint is not active.
    float Velocity() const;

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) override;
    void ApplySettings() override;
    void BeforeStep() override;

private:
    bool _useLimits = false;
    JointLimits _limits{};
    bool _useMotor = false;
    JointMotor _motor{};
    bool _motorOn = false;
};

} // namespace clawline
