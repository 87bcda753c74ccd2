#pragma once

#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"
#include "player/ClawAnimator.h"
#include "player/ColorType.h"
#include "player/Rarity.h"

#include <memory>

namespace clawline {

/// One skin's settings, on the skin's model node under the claw's skin parent.
class ClawSkin final : public Component {
public:
    /// Chain width most skins wear: the chain reads at the bottom of a phone screen without
    /// hiding the claw behind it.
    static constexpr float DEFAULT_CHAIN_SIZE = 0.07210884f;

    /// The skin's shop group.
    clawline::Rarity Rarity = clawline::Rarity::Common;
    /// The skin's own controller; when set it replaces the claw's while the skin is worn.
    Ref<ClawAnimator> Animator;
    /// Draws the claw head; its first material (its own copy) takes the tint.
    Ref<clawline::Renderer> Renderer;
    /// The skin's icon in the shop and the unlock offer.
    clawline::Sprite Sprite;
    /// The chain's material while this skin is worn.
    std::shared_ptr<Material> ChainMaterial;
    /// Chain line width while this skin is worn.
    float ChainSize = DEFAULT_CHAIN_SIZE;
    /// Colour 0 is the table's first entry; when false colour 0 is the skin's natural chain
    /// colour instead.
    bool ColorDefault = true;
    /// What a colour tints; None hides the shop's colour button.
    clawline::ColorType ColorType = clawline::ColorType::Both;
};

} // namespace clawline
