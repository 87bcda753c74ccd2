#pragma once

#include "platform/scene/Component.h"

namespace clawline {

/// Clips everything below its node to its rectangle's screen bounds, for drawing and for the
/// pointer (scrolling lists, reveal effects). Nested masks clip to their overlap. A rotated
/// mask clips to the screen rectangle around it.
class RectMask final : public Component {
public:
    RectMask();
    ~RectMask() override;
};

} // namespace clawline
