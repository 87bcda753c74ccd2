#pragma once

#include "game/save/PlayerData.h"
#include "platform/core/ColorRGBA.h"
#include "platform/scene/Ref.h"
#include "player/SkinType.h"

#include <array>
#include <span>

namespace clawline {

class ClawAnimator;
class ClawSkin;
class LineRenderer;
class SceneNode;

/// Wearing and tinting the claw's skins. Every skin model sits under the skin parent, one child
/// per SkinType in enum order, and exactly the worn one is shown. The player controller keeps
/// the parts these operations change and hands them over in a Wearer.
class ClawSkins final {
public:
    ClawSkins() = delete;

    /// The colour table: bright enough to glow on the chains, saturated enough to tell apart on
    /// steel, gold and white claws. The first is the default claw's own cyan.
    static constexpr std::array<ColorRGBA, PlayerData::COLOR_COUNT> COLORS{{
        ColorRGBA::FromHex(0x5CD9FFFF), // cyan
        ColorRGBA::FromHex(0xFF5A5AFF), // red
        ColorRGBA::FromHex(0xFFB02EFF), // orange
        ColorRGBA::FromHex(0xFFE83CFF), // yellow
        ColorRGBA::FromHex(0x6AF26AFF), // green
        ColorRGBA::FromHex(0x3C7BFFFF), // blue
        ColorRGBA::FromHex(0xA45CFFFF), // purple
        ColorRGBA::FromHex(0xFF6AD5FF), // pink
        ColorRGBA::FromHex(0xFFFFFFFF), // white
        ColorRGBA::FromHex(0x2B2B36FF), // ink
    }};

    /// The magnet's chain when the first colour leaves it its own look.
    static constexpr ColorRGBA MAGNET_CHAIN{0.39215687f, 0.8f, 0.8784314f, 1.0f};
    /// The default claw is drawn slightly see-through in every tint.
    static constexpr float DEFAULT_SKIN_ALPHA = 0.9f;

    /// What the skin operations read and change, as the player controller holds it.
    struct Wearer {
        /// Parent of the fourteen skin models.
        Ref<SceneNode>& SkinParent;
        /// The line that lends the chain its material and width.
        Ref<LineRenderer>& ChainLine;
        /// The colour table.
        std::span<const ColorRGBA> Colors;
        /// The skin being worn; set by SetSkin.
        Ref<ClawSkin>& Skin;
        /// The claw's animation controller; a skin with its own replaces it.
        Ref<ClawAnimator>& Animator;
        /// The live saved record (PersistentData's), read for the skin and colour.
        PlayerData& Record;
    };

    /// Shows the saved skin (hiding the default claw when another is saved), gives the chain
    /// the skin's material and width, takes the skin's animator and applies the saved colour.
    /// A saved skin that is not there falls back to the default claw.
    static void SetSkin(const Wearer& wearer);
    /// Hides the worn skin, saves the new choice and wears it.
    static void SwapSkin(const Wearer& wearer, SkinType newSkinType);
    /// The skin of that type under the skin parent, shown or not; null when it is not there.
    static ClawSkin* GetSkin(const SceneNode& skinParent, SkinType type);
    /// Tints the worn skin with the saved colour, as far as its ColorType says.
    static void SwapColor(const Wearer& wearer);

    /// The chain colour a skin shows for colour 0 when it does not take the table's first.
    static ColorRGBA NaturalChainColor(SkinType type);
    /// Chains that glow in their colour.
    static bool HasGlowingChain(SkinType type);

private:
    static SkinType WornType(const Wearer& wearer, const ClawSkin& skin);
    static void SwapClawColor(ClawSkin& skin, ColorRGBA color);
    static void SwapChainColor(ClawSkin& skin, SkinType worn, int colorIndex, ColorRGBA color);
};

} // namespace clawline
