/*
 * Builds a Bullet cone-twist constraint from the two joint frames and sets its limits, kept here
 * in degrees and converted to radians when applied.
 */
#include "platform/physics/ConeJoint.h"

#include "platform/core/Mathf.h"

#include <btBulletDynamicsCommon.h>

namespace clawline {

void ConeJoint::SetSwingLimit(float degrees) {
    _swingLimit = degrees;
    SettingsChanged();
}

void ConeJoint::SetTwistLimit(float degrees) {
    _twistLimit = degrees;
    SettingsChanged();
}

std::unique_ptr<btTypedConstraint> ConeJoint::MakeConstraint(btRigidBody& own,
                                                             btRigidBody& connected,
                                                             const btTransform& ownFrame,
                                                             const btTransform& connectedFrame) {
    // Bullet twists a cone about the frames' x axis; ours carry the joint axis in z.
    btTransform zToX(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
    // A turn of -90 degrees about y takes x onto z, so multiplying on the right makes each frame's
    // x axis lie along the joint axis.
    return std::make_unique<btConeTwistConstraint>(own, connected, ownFrame * zToX,
                                                   connectedFrame * zToX);
}

void ConeJoint::ApplySettings() {
    // The cast relies on MakeConstraint creating no other constraint type.
    auto* cone = static_cast<btConeTwistConstraint*>(Constraint());
    float swing = _swingLimit * Mathf::DEG2RAD;
    cone->setLimit(swing, swing, _twistLimit * Mathf::DEG2RAD);
}

} // namespace clawline
