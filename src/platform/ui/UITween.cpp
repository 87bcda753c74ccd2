#include "platform/ui/UITween.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace clawline {

// The tween engine checks the target before every call, so the raw pointers below are only
// ever used while their object lives.

Tween UITween::FillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return Tween::Float(
        image.Id(), [i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to,
        duration);
}

Tween UITween::Alpha(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return Tween::Float(
        group.Id(), [g] { return g->Alpha; }, [g](float v) { g->Alpha = v; }, to, duration);
}

Tween UITween::Fade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Tween::Float(
        graphic.Id(), [g] { return g->Color.a; }, [g](float v) { g->Color.a = v; }, to, duration);
}

Tween UITween::Color(Graphic& graphic, ColorRGBA to, float duration) {
    Graphic* g = &graphic;
    return Tween::Color(
        graphic.Id(), [g] { return g->Color; }, [g](ColorRGBA c) { g->Color = c; }, to, duration);
}

Tween UITween::SliderValue(Slider& slider, float to, float duration) {
    Slider* s = &slider;
    return Tween::Float(
        slider.Id(), [s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, to, duration);
}

Tween UITween::AnchorPosX(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return Tween::Float(
        rect.Id(), [r] { return r->AnchoredPosition().x; },
        [r](float v) { r->SetAnchoredPositionX(v); }, to, duration);
}

Tween UITween::AnchorPosY(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return Tween::Float(
        rect.Id(), [r] { return r->AnchoredPosition().y; },
        [r](float v) { r->SetAnchoredPositionY(v); }, to, duration);
}

} // namespace clawline
