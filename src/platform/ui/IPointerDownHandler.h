#pragma once

#include "platform/ui/PointerEventData.h"

namespace clawline {

/// Implemented by a component (next to deriving from Component) that wants to know when
/// the pointer is pressed on this component's node or a node below it. The event system finds the
/// nearest such component from the hit graphic upwards.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace clawline
