#pragma once

#include "platform/physics/Joint.h"

namespace clawline {

/// A ragdoll link: a ball joint whose Axis may swing within a cone and twist within a range.
class ConeJoint final : public Joint {
public:
    /// Half-angle of the cone the axis may swing within, degrees (45 by default).
    float SwingLimit() const { return _swingLimit; }
    void SetSwingLimit(float degrees);
    /// Twist about the axis either way, degrees (20 by default).
    float TwistLimit() const { return _twistLimit; }
    void SetTwistLimit(float degrees);

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) override;
    void ApplySettings() override;

private:
    float _swingLimit = 45.0f;
    float _twistLimit = 20.0f;
};

} // namespace clawline
