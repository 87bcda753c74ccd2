#pragma once

#include "platform/ui/PointerEventData.h"

namespace clawline {

/// Implemented by a component (next to deriving from Component) that wants to know when
/// a press and its release both land on this component's node (or below). The event system finds
/// the nearest such component from the hit graphic upwards.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace clawline
