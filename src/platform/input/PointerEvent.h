#pragma once

#include "platform/core/Vec2.h"

namespace clawline {

enum class PointerAction { Down, Move, Up };

/// One change of the primary pointer, in screen pixels with the origin at the bottom-left.
struct PointerEvent {
    PointerAction Action = PointerAction::Move;
    Vec2 Position;
};

} // namespace clawline
