#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/UIEvent.h"

namespace clawline {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A bar showing a value between a minimum and a maximum by stretching its fill rectangle's
/// anchors (and sliding its handle). Game sliders are progress bars, so the pointer moves the
/// value only when Interactable is set.
class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    /// Raised with the new value when it changes through SetValue or the pointer.
    UIEvent<float> OnValueChanged;

    /// Its anchors span the value's share of its parent along the direction.
    Ref<RectTransform> FillRect;
    /// Its anchors sit at the value's point along the direction.
    Ref<RectTransform> HandleRect;
    SliderDirection Direction = SliderDirection::LeftToRight;
    bool Interactable = false;
    /// Values snap to whole numbers (halves to even).
    bool WholeNumbers = false;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    /// A reversed range is swapped; the value is clamped into the new range.
    void SetRange(float min, float max);

    float Value() const { return _value; }
    void SetValue(float value);
    /// Sets the value and the bar without raising OnValueChanged.
    void SetValueWithoutNotify(float value);
    /// 0..1 along the range; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    /// Interactable, enabled and active, and no canvas group above says otherwise.
    bool IsInteractable() const;

    /// Puts the fill and handle anchors where the value says (done by every change).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnCreate() override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vec2 screen);

    float _min = 0;
    float _max = 1;
    float _value = 0;
};

} // namespace clawline
