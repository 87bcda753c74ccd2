#pragma once

#include "platform/physics/Joint.h"

namespace clawline {

/// Holds its body still relative to the connected body (or the world), as it was when joined.
class FixedJoint final : public Joint {
protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody& connected,
                                                      const btTransform& ownFrame,
                                                      const btTransform& connectedFrame) override;
};

} // namespace clawline
