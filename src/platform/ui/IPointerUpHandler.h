#pragma once

#include "platform/ui/PointerEventData.h"

namespace clawline {

/// Implemented by a component (next to deriving from Component) that wants to know when
/// the press that went down on this component's node (or below) is released, wherever. The event
/// system finds the nearest such component from the hit graphic upwards.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace clawline
