#pragma once

namespace clawline {

/// Easing curves for tweens. OutQuad is the default: quick start, soft landing.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack, InBack };

/// The eased fraction for a linear fraction t in 0..1.
float EaseValue(Ease ease, float t);

} // namespace clawline
