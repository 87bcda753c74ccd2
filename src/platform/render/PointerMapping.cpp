/*
 * Scales window points to drawable pixels and flips the y axis, using ratios fixed at
 * construction, so a resized window needs a new mapping.
 */
#include "platform/render/PointerMapping.h"

#include <algorithm>

namespace clawline {

// Sizes below 1 count as 1, which keeps the divisions defined.
PointerMapping::PointerMapping(int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight)
    : _windowHeight(static_cast<float>(std::max(1, windowHeight))),
      _scaleX(static_cast<float>(std::max(1, drawableWidth)) /
              static_cast<float>(std::max(1, windowWidth))),
      _scaleY(static_cast<float>(std::max(1, drawableHeight)) / _windowHeight) {}

Vec2 PointerMapping::ToScreen(float windowX, float windowY) const {
    // With 960 points over 1920 pixels, y = 100 becomes (960 - 100) * 2 = 1720.
    return {windowX * _scaleX, (_windowHeight - windowY) * _scaleY};
}

} // namespace clawline
