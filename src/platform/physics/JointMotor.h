#pragma once

namespace clawline {

/// Drives a hinge towards a turning speed.
struct JointMotor {
    /// Strongest torque the motor may use, newton metres.
    float Force = 0.0f;
    /// Degrees per second.
    float TargetVelocity = 0.0f;
    /// The motor only speeds the hinge up, never brakes it.
    bool FreeSpin = false;
};

} // namespace clawline
