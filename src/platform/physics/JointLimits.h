#pragma once

namespace clawline {

/// The range of a hinge's angle, degrees from its starting pose, each within -180..180.
struct JointLimits {
    float Min = 0.0f;
    float Max = 0.0f;
};

} // namespace clawline
