/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Calls
 * from code and pointer input both end in one private setter, which clamps, stores, places the
 * anchors and then raises the event if the number changed. A pointer position becomes a 0..1 share
 * of an area, mirrored for reversed directions just as the anchors are. Direction and the
 * rectangle references are plain fields, so a change to them shows only at the next UpdateVisuals.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIHierarchy.h"

#include <utility>

namespace clawline {

void Slider::OnCreate() {
    RectTransform::Of(Node());
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // Rounding follows clamping: with WholeNumbers and a range of 0 to 10, 12.3 gives 10 and 2.5
    // gives 2.
    value = Mathf::Clamp(value, _min, _max);
    return WholeNumbers ? Mathf::RoundHalfEven(value) : value;
}

void Slider::SetRange(float min, float max) {
    if (min > max) std::swap(min, max);
    _min = min;
    _max = max;
    // Notifies, because a new range can move the value: 0.8 under a range of 2 to 5 becomes 2.
    Set(_value, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    return _max > _min ? Mathf::InverseLerp(_min, _max, _value) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(_min, _max, normalized));
}

void Slider::Set(float value, bool notify) {
    float clamped = Clamp(value);
    bool changed = clamped != _value;
    _value = clamped;
    UpdateVisuals();
    // Raised last, so a listener finds the new value stored and the anchors already placed.
    if (changed && notify) OnValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool vertical =
        Direction == SliderDirection::BottomToTop || Direction == SliderDirection::TopToBottom;
    const bool reversed =
        Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = FillRect.Get()) {
        Vec2 min{0, 0};
        Vec2 max{1, 1};
        // At a share of 0.25 a reversed fill spans 0.75 to 1, growing from the far edge.
        if (reversed)
            min[axis] = 1 - n;
        else
            max[axis] = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = HandleRect.Get()) {
        Vec2 min{0, 0};
        Vec2 max{1, 1};
        min[axis] = max[axis] = reversed ? 1 - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // Measured across the fill's parent (the fill area), or the slider itself without one.
    const RectTransform* area = nullptr;
    if (RectTransform* fill = FillRect.Get(); fill && fill->Node().Parent())
        area = fill->Node().Parent()->GetComponent<RectTransform>();
    if (!area) area = &RectTransform::Of(Node());
    std::optional<Vec2> local = area->ScreenToLocal(screen);
    if (!local) return;
    const bool vertical =
        Direction == SliderDirection::BottomToTop || Direction == SliderDirection::TopToBottom;
    const bool reversed =
        Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
    Vec2 t = area->Rect().NormalizedOf(*local);
    // A drag past either end holds the value at that end.
    float n = Mathf::Clamp01(vertical ? t.y : t.x);
    SetNormalizedValue(reversed ? 1 - n : n);
}

bool Slider::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && UIHierarchy::StateAt(Node()).Interactable;
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.Position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Asked again on each drag event, so clearing Interactable stops a drag under way.
    if (IsInteractable()) SetFromPointer(eventData.Position);
}

} // namespace clawline
