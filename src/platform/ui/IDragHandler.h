#pragma once

#include "platform/ui/PointerEventData.h"

namespace clawline {

/// Implemented by a component (next to deriving from Component) that wants to know when
/// the pointer moves while held after a press that went down on this component's node (or below).
/// The event system finds the nearest such component from the hit graphic upwards.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace clawline
