/*
 * Turns pointer events into clicks and plays the press look. A press arms the button, and the
 * click that follows counts only if the button is still interactable then. Each late frame sets
 * the tint, advances the shrink or pop and multiplies the node's scale by the resulting factor,
 * which is taken off again before the next frame's logic.
 */
#include "platform/ui/Button.h"

#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIHierarchy.h"

namespace clawline {

bool Button::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && UIHierarchy::StateAt(Node()).Interactable;
}

// Goes straight to the listeners, so it neither arms the button nor starts the pop.
void Button::Click() {
    if (IsInteractable()) Clicked();
}

void Button::Clicked() {
    OnAnyClick.Invoke();
    OnClick.Invoke();
}

Graphic* Button::Target() const {
    if (Graphic* g = TargetGraphic.Get()) return g;
    return Node().GetComponent<Graphic>();
}

void Button::OnPointerDown(PointerEventData&) {
    _armed = IsInteractable();
    if (!_armed) return;
    _pressed = true;
    if (Pop) {
        _phase = Phase::Pressing;
        _phaseTime = 0;
    }
}

void Button::OnPointerUp(PointerEventData&) {
    if (!_pressed) return;
    _pressed = false;
    if (Pop) {
        _phase = Phase::Releasing;
        _phaseTime = 0;
        // A quick tap can end mid-shrink; starting the pop from the current factor avoids a
        // visible jump.
        _releaseFactor = _factor;
    }
}

void Button::OnPointerClick(PointerEventData&) {
    // Kept apart from _pressed, which OnPointerUp has already cleared by the time the click
    // arrives.
    bool armed = _armed;
    _armed = false;
    if (armed && IsInteractable()) Clicked();
}

void Button::OnDisable() {
    _pressed = false;
    _armed = false;
    _phase = Phase::Rest;
    _factor = 1;
    Unpop();
    if (Graphic* g = Target(); g && Transition == ButtonTransition::ColorTint)
        g->SetTint(NormalColor);
}

void Button::Unpop() {
    // Only undo our own scaling: if anything else set the scale since, theirs stands.
    if (_scaled && Node().LocalScale() == _written) Node().SetLocalScale(_unscaled);
    _scaled = false;
}

void Button::OnFrame() {
    // The node shows its own scale while the frame's logic and tweens run; the press look
    // goes back on top in the late frame.
    Unpop();
}

void Button::AdvancePop(float dt) {
    _phaseTime += dt;
    switch (_phase) {
    case Phase::Rest:
        _factor = 1;
        break;
    case Phase::Pressing: {
        float t = Mathf::Clamp01(_phaseTime / PRESS_SECONDS);
        // Eases out, fast then slow: 0.03 s into the press t is 0.5, the eased value 0.75 and the
        // factor 0.94 with the default PressedScale.
        _factor = Mathf::Lerp(1.0f, PressedScale, 1 - (1 - t) * (1 - t));
        break;
    }
    case Phase::Releasing:
        if (_phaseTime < POP_SECONDS) {
            _factor = Mathf::Lerp(_releaseFactor, POP_OVERSHOOT, _phaseTime / POP_SECONDS);
        } else if (_phaseTime < POP_SECONDS + SETTLE_SECONDS) {
            _factor = Mathf::Lerp(POP_OVERSHOOT, 1.0f, (_phaseTime - POP_SECONDS) / SETTLE_SECONDS);
        } else {
            _factor = 1;
            _phase = Phase::Rest;
        }
        break;
    }
}

void Button::OnLateFrame() {
    if (Graphic* g = Target(); g && Transition == ButtonTransition::ColorTint) {
        ColorRGBA tint =
            !IsInteractable() ? DisabledColor : (_pressed ? PressedColor : NormalColor);
        g->SetTint(tint);
    }
    AdvancePop(Time::UnscaledDeltaTime());
    // The scale read below must not contain an earlier factor, or the shrink would compound.
    Unpop();
    if (_factor != 1.0f) {
        _unscaled = Node().LocalScale();
        _written = {_unscaled.x * _factor, _unscaled.y * _factor, _unscaled.z};
        Node().SetLocalScale(_written);
        _scaled = true;
    }
}

} // namespace clawline
