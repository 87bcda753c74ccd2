#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/UIEvent.h"

namespace clawline {

class Graphic;

enum class ButtonTransition { None, ColorTint };

/// A press-and-release target. Clicks when the pointer goes down and comes up on it while it
/// is interactable. Pressed, it tints its graphic and shrinks a little; released, it pops past
/// its size and settles. The look runs on real time, so buttons answer while the game is
/// paused, and it scales on top of whatever scale the node has (pulsing buttons keep pulsing).
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    static constexpr float PRESS_SECONDS = 0.06f;
    static constexpr float POP_SECONDS = 0.08f;
    static constexpr float SETTLE_SECONDS = 0.12f;
    static constexpr float POP_OVERSHOOT = 1.06f;

    UIEvent<> OnClick;
    /// Raised by every button's click, before its own listeners: one place for what every
    /// press does (its click sound). Static, so it outlives scenes.
    static inline Event<> OnAnyClick;

    /// False: never clicks, and shows DisabledColor.
    bool Interactable = true;
    /// The graphic tinted by the transition; the graphic on the button's node when empty.
    Ref<Graphic> TargetGraphic;
    ButtonTransition Transition = ButtonTransition::ColorTint;
    ColorRGBA NormalColor = ColorRGBA::White();
    ColorRGBA PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    ColorRGBA DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// The pressed shrink and release pop; off for buttons that must not move.
    bool Pop = true;
    float PressedScale = 0.92f;

    /// Interactable, enabled and active, and no canvas group above says otherwise.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    /// The scale factor the press look applies now (1 at rest).
    float PopFactor() const { return _factor; }
    /// Clicks as a press and release would (automation, keyboard); nothing when not
    /// interactable.
    void Click();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    enum class Phase { Rest, Pressing, Releasing };

    Graphic* Target() const;
    void Clicked();
    void AdvancePop(float dt);
    void Unpop();

    bool _pressed = false;
    bool _armed = false; ///< pressed while interactable: the release may click
    Phase _phase = Phase::Rest;
    float _phaseTime = 0;
    float _factor = 1;
    float _releaseFactor = 1;
    bool _scaled = false;
    Vec3 _unscaled;
    Vec3 _written;
};

} // namespace clawline
