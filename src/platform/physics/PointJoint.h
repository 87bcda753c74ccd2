#pragma once

#include "platform/physics/Joint.h"

namespace clawline {

/// A ball joint: keeps the anchor points of both bodies together, any turn allowed.
class PointJoint final : public Joint {
protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) override;
};

} // namespace clawline
