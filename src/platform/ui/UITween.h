#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/time/Tween.h"

namespace clawline {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

/// Tweens of interface values, on top of the engine's tweens: each ends quietly when its
/// widget is destroyed. Chain the usual settings (`.SetRealTime()`, `.SetEase(...)`).
class UITween final {
public:
    UITween() = delete;

    static Tween FillAmount(Image& image, float to, float duration);
    /// A canvas group's alpha.
    static Tween Alpha(CanvasGroup& group, float to, float duration);
    /// A graphic's colour alpha.
    static Tween Fade(Graphic& graphic, float to, float duration);
    static Tween Color(Graphic& graphic, ColorRGBA to, float duration);
    static Tween SliderValue(Slider& slider, float to, float duration);
    static Tween AnchorPosX(RectTransform& rect, float to, float duration);
    static Tween AnchorPosY(RectTransform& rect, float to, float duration);
};

} // namespace clawline
