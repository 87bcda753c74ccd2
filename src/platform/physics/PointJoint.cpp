/*
 * Builds Bullet's point-to-point constraint from the origins of the two joint frames, each a pivot
 * in its own body's space; the frames' rotations are dropped, so the joint leaves turning free.
 */
#include "platform/physics/PointJoint.h"

#include <btBulletDynamicsCommon.h>

namespace clawline {

std::unique_ptr<btTypedConstraint> PointJoint::MakeConstraint(btRigidBody& own,
                                                              btRigidBody& connected,
                                                              const btTransform& ownFrame,
                                                              const btTransform& connectedFrame) {
    return std::make_unique<btPoint2PointConstraint>(own, connected, ownFrame.getOrigin(),
                                                     connectedFrame.getOrigin());
}

} // namespace clawline
