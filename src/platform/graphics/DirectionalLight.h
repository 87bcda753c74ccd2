#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec3.h"

namespace clawline {

/// The scene's one sun: Direction is the way the light travels (unit length).
struct DirectionalLight {
    Vec3 Direction{0.42f, -0.78f, 0.46f};
    ColorRGBA Color{1.0f, 0.94f, 0.82f, 1.0f};
    float Intensity = 0.75f;
};

} // namespace clawline
