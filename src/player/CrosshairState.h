#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"

namespace clawline {

/// The crosshair's look for one RaycastState.
struct CrosshairState {
    ColorRGBA Color = ColorRGBA::White();
    /// Interface units.
    Vec2 Size{100.0f, 100.0f};
};

} // namespace clawline
