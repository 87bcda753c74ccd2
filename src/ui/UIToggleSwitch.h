#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/time/Tween.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/Sprite.h"

namespace clawline {

class Image;
class RectTransform;

/// A sliding on/off switch: a knob on a track, and an icon tinted by the state. A press flips
/// it with a short slide and tells the listeners; Set shows a state at once and tells nobody.
/// The scene shows the "on" pictures and puts the knob at its "off" place; the switch takes
/// both from there when it is created. The slide runs on real time, so it moves while the game
/// is paused.
class UIToggleSwitch final : public Component, public IPointerDownHandler {
public:
    /// The new state of a change the player made.
    using ValueChanged = Event<bool>;

    static constexpr float SLIDE_SECONDS = 0.15f;

    /// The knob's rectangle; it slides along x.
    Ref<RectTransform> ToggleIndicator;
    /// The knob's image, taken from ToggleIndicator when the switch is created.
    Ref<Image> ToggleImage;
    Ref<Image> BackgroundImage;
    Ref<Image> Icon;
    Sprite OffToggleSprite;
    Sprite OffBgSprite;
    /// Taken from the images when the switch is created.
    Sprite OnToggleSprite;
    Sprite OnBgSprite;
    ColorRGBA OnColor = ColorRGBA::White();
    ColorRGBA OffColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// The knob's x for off (its place in the scene) and for on.
    float OffX = 0;
    float OnX = 17.5f;
    ValueChanged OnValueChanged;

    bool IsOn() const { return _IsOn; }
    /// Shows the state at once, without a slide and without telling anyone.
    void Set(bool value);

    void OnPointerDown(PointerEventData& eventData) override;

protected:
    void OnCreate() override;

private:
    void ToggleVisuals(bool state);
    void MoveIndicator(bool state, bool animate);

    bool _IsOn = false;
    Tween _slide;
};

} // namespace clawline
