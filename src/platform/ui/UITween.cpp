/*
 * Each function binds one widget property to an engine tween through a getter and a setter. The
 * lambdas capture nothing and work on the object passed to them, so they hold no reference of
 * their own to the widget.
 */
#include "platform/ui/UITween.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace clawline {

// Writes through SetFillAmount rather than a field, so whatever the setter does happens on each
// step.
Tween UITween::FillAmount(Image& image, float to, float duration) {
    return Tween::Float(
        image, [](Image& i) { return i.FillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); }, to, duration);
}

Tween UITween::Alpha(CanvasGroup& group, float to, float duration) {
    return Tween::Float(
        group, [](CanvasGroup& g) { return g.Alpha; }, [](CanvasGroup& g, float v) { g.Alpha = v; },
        to, duration);
}

// Only the alpha channel is written, leaving red, green and blue free to change meanwhile.
Tween UITween::Fade(Graphic& graphic, float to, float duration) {
    return Tween::Float(
        graphic, [](Graphic& g) { return g.Color.a; }, [](Graphic& g, float v) { g.Color.a = v; },
        to, duration);
}

// Writes all four channels, alpha included, so it competes with a Fade running on the same
// graphic.
Tween UITween::Color(Graphic& graphic, ColorRGBA to, float duration) {
    return Tween::Color(
        graphic, [](Graphic& g) { return g.Color; }, [](Graphic& g, ColorRGBA c) { g.Color = c; },
        to, duration);
}

Tween UITween::SliderValue(Slider& slider, float to, float duration) {
    return Tween::Float(
        slider, [](Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); }, to,
        duration);
}

// Touches x alone, so it can run alongside AnchorPosY on the same rect.
Tween UITween::AnchorPosX(RectTransform& rect, float to, float duration) {
    return Tween::Float(
        rect, [](RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, float v) { r.SetAnchoredPositionX(v); }, to, duration);
}

Tween UITween::AnchorPosY(RectTransform& rect, float to, float duration) {
    return Tween::Float(
        rect, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, float v) { r.SetAnchoredPositionY(v); }, to, duration);
}

} // namespace clawline
