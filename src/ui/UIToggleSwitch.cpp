#include "ui/UIToggleSwitch.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace clawline {

void UIToggleSwitch::OnCreate() {
    if (RectTransform* knob = ToggleIndicator.Get()) {
        ToggleImage = knob->GetComponent<Image>();
        OffX = knob->Node().LocalPosition().x;
    }
    if (Image* knob = ToggleImage.Get()) OnToggleSprite = knob->GetSprite();
    if (Image* track = BackgroundImage.Get()) OnBgSprite = track->GetSprite();
    OnX = 17.5f;
}

void UIToggleSwitch::Set(bool value) {
    _IsOn = value;
    ToggleVisuals(value);
    MoveIndicator(value, false);
}

void UIToggleSwitch::OnPointerDown(PointerEventData& /*eventData*/) {
    _IsOn = !_IsOn;
    ToggleVisuals(_IsOn);
    MoveIndicator(_IsOn, true);
    // Every press of the interface clicks; a switch is pressed, not clicked, so it says so.
    Button::OnAnyClick.Invoke();
    if (OnValueChanged.HasSubscribers()) OnValueChanged.Invoke(_IsOn);
}

void UIToggleSwitch::ToggleVisuals(bool state) {
    if (Image* track = BackgroundImage.Get()) track->SetSprite(state ? OnBgSprite : OffBgSprite);
    if (Image* knob = ToggleImage.Get()) knob->SetSprite(state ? OnToggleSprite : OffToggleSprite);
    if (Image* icon = Icon.Get()) icon->Color = state ? OnColor : OffColor;
}

void UIToggleSwitch::MoveIndicator(bool state, bool animate) {
    RectTransform* knob = ToggleIndicator.Get();
    if (!knob) return;
    _slide.Kill();
    const float x = state ? OnX : OffX;
    if (!animate) {
        // At once means now, not on the next tween update: the view reads the knob as it opens.
        Vec3 at = knob->Node().LocalPosition();
        at.x = x;
        knob->Node().SetLocalPosition(at);
        return;
    }
    _slide = Tween::LocalMoveX(knob->Node(), x, SLIDE_SECONDS).SetRealTime();
}

} // namespace clawline
