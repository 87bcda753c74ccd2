#pragma once

#include "platform/core/Vec2.h"

namespace clawline {

/// The size of the screen in pixels, as the canvases scale to it. The window sets it when it
/// opens and on every resize; headless it stays at the reference portrait size.
class UIScreen final {
public:
    static constexpr float DEFAULT_WIDTH = 1080.0f;
    static constexpr float DEFAULT_HEIGHT = 1920.0f;

    UIScreen() = delete;

    static float Width();
    static float Height();
    static Vec2 Size();
    /// Sizes below one pixel are taken as one pixel, so scale factors stay finite.
    static void SetSize(float width, float height);
    /// Back to 1080 x 1920.
    static void Reset();
};

} // namespace clawline
