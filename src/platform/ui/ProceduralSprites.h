#pragma once

#include "platform/ui/Sprite.h"
#include "platform/ui/UITexture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// The interface's pictures, painted in code as anti-aliased shapes: white (or, for the coin,
/// gold) on transparent, so one picture serves every colour through the image's tint.
/// Deterministic, headless, and small (at most 128 x 128).
class ProceduralSprites final {
public:
    ProceduralSprites() = delete;

    /// Every name Make knows, in a fixed order.
    static const std::vector<std::string>& Names();
    /// Paints the named picture; null for a name it does not know.
    static std::shared_ptr<UITexture> Make(std::string_view name);
    /// The stretchable border of a picture (the rounded panel's corners); zero for the others.
    static SpriteBorder BorderOf(std::string_view name);
};

} // namespace clawline
