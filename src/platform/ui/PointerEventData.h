#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RaycastResult.h"

namespace clawline {

class SceneNode;

/// The primary pointer as the interface's handlers see it.
struct PointerEventData {
    /// Screen pixels, origin bottom-left.
    Vec2 Position;
    /// Where the current press began.
    Vec2 PressPosition;
    /// Movement since the previous frame.
    Vec2 Delta;
    /// The node the press landed on (the hit graphic's node).
    Ref<SceneNode> PressedNode;
    /// The topmost hit at Position when the event was sent.
    RaycastResult CurrentRaycast;
    /// A handler that has dealt with the event may mark it, for handlers that check.
    bool Used = false;

    void Use() { Used = true; }
};

} // namespace clawline
