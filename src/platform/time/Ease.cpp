/*
 * Bends a linear fraction along a chosen curve; the curves start at 0 and end at 1 within float
 * rounding, and t is not clamped.
 */
#include "platform/time/Ease.h"

#include <cmath>

namespace clawline {

float EaseValue(Ease ease, float t) {
    constexpr float BACK = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        // The two halves meet at t = 0.5, where both give 0.5.
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutSine:
        return -0.5f * (std::cos(3.14159265f * t) - 1.0f);
    // Overshoots before settling: t = 0.5 gives about 1.088, and InBack mirrors it with about
    // -0.088.
    case Ease::OutBack: {
        float u = t - 1.0f;
        return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
    }
    case Ease::InBack:
        return t * t * ((BACK + 1.0f) * t - BACK);
    }
    return t;
}

} // namespace clawline
