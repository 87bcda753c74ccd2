#pragma once

#include "enemies/EFaceAnimName.h"

namespace clawline {

/// An expression and the variant number handed to the face's animation controller with it.
struct SFaceAnim {
    EFaceAnimName animName = EFaceAnimName::None;
    float animNumber = 0;
};

} // namespace clawline
