#pragma once

#include "platform/core/Vec3.h"

namespace clawline {

/// A half-line in world space; Direction is unit length when a camera makes it.
struct Ray {
    Vec3 Origin;
    Vec3 Direction = Vec3::Forward();

    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

} // namespace clawline
