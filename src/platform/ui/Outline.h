#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"

namespace clawline {

/// Draws the graphic on the same node four more times behind itself, shifted by
/// (+-x, +-y) in canvas units, in a flat colour: the dark edge that keeps white type readable
/// over any background. Switch it with the component's enabled flag.
class Outline final : public Component {
public:
    ColorRGBA EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 EffectDistance{1.0f, -1.0f};
    /// Multiply EffectColor's alpha by the graphic's own alpha, so a fading label fades its edge.
    bool UseGraphicAlpha = true;
};

} // namespace clawline
