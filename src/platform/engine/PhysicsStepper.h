#pragma once

namespace clawline {

/// What the frame loop needs of the physics: step the world, then deliver its contacts.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(float fixedDelta) = 0;
};

} // namespace clawline
