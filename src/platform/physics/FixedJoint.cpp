/*
 * Welds two bodies together with a Bullet fixed constraint built directly from the two joint
 * frames; unlike the cone joint, it needs no axis change and has no limits to apply.
 */
#include "platform/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

namespace clawline {

std::unique_ptr<btTypedConstraint> FixedJoint::MakeConstraint(btRigidBody& own,
                                                              btRigidBody& connected,
                                                              const btTransform& ownFrame,
                                                              const btTransform& connectedFrame) {
    return std::make_unique<btFixedConstraint>(own, connected, ownFrame, connectedFrame);
}

} // namespace clawline
