#pragma once

#include "platform/core/Vec2.h"

namespace clawline {

/// Turns window coordinates (points, origin top-left, as the window system reports the mouse)
/// into the game's screen pixels (drawable pixels, origin bottom-left). On a high-DPI display
/// the drawable has more pixels than the window has points.
class PointerMapping final {
public:
    PointerMapping() = default;
    PointerMapping(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    Vec2 ToScreen(float windowX, float windowY) const;

private:
    float _windowHeight = 960;
    float _scaleX = 1;
    float _scaleY = 1;
};

} // namespace clawline
