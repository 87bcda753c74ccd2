#pragma once

#include "game/levels/NodeTemplate.h"
#include "platform/core/ColorRGBA.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Tween.h"
#include "player/SkinType.h"
#include "ui/SkinGroup.h"
#include "ui/UIView.h"

#include <array>
#include <cstddef>
#include <optional>

namespace clawline {

class Button;
class Image;
class SkinSwapButton;
class Text;

/// The skin shop: three tabs of skins by rarity, each unlocked its own way (a random one for
/// coins or a video, for a video only, or by playing on); owned skins are worn with a tap, and
/// a colour button tints the claw, twice for free and then once per video. While it is open the
/// camera shows the claw up close and the menu and in-game views are see-through.
class UIViewShop final : public UIView<UIViewShop> {
public:
    static constexpr std::size_t GROUP_COUNT = 3;
    /// Colour switches given before one needs a video.
    static constexpr int FREE_COLOR_SWITCHES = 2;

    Ref<Button> CloseButton;
    /// Copied once per skin, on the first opening, to make its SkinSwapButton.
    NodeTemplate SkinSwapButtonPrefab;
    Ref<Button> ColorSwapButton;
    /// The video icon on the colour button, once the free switches are used up.
    Ref<SceneNode> ColorSwapAdIcon;
    /// A random skin of the group for coins.
    Ref<Button> CoinUnlockRandom;
    /// A random skin of the group for a video.
    Ref<Button> RvUnlockButton;
    /// The note shown for a group unlocked by playing.
    Ref<SceneNode> KeepPlayingText;
    /// The tabs, by Rarity.
    std::array<clawline::SkinGroup, GROUP_COUNT> SkinGroup;
    /// Index of the selected tab; none until the first opening.
    std::optional<std::size_t> CurrentGroup;
    /// The button of the skin being worn.
    Ref<SkinSwapButton> CurrentButton;
    /// Tab tints, selected and not.
    ColorRGBA ActiveColor = ColorRGBA::White();
    ColorRGBA NotActiveColor = ColorRGBA::White();
    /// The camera's pose while the shop is open, local to the camera's parent.
    Ref<SceneNode> CamPos;
    /// The camera's local pose from before the opening.
    Vec3 OldCamPos;
    Quat OldCamRot;
    /// The coin unlock's price caption.
    Ref<Text> SkinCostText;
    /// The coin price of a random unlock.
    int SkinCost = 200;
    /// The message that the player lacks coins, with its label; it floats up and fades.
    Ref<SceneNode> CantAffordText;
    /// The message's fade, so a tap while it runs does not start it again.
    Tween CantAffordTween;
    /// The top bar's skip button was shown when the shop opened.
    bool ResetEnabled = false;
    /// A burst behind a skin just unlocked.
    Ref<Image> RevealBurst;

    void Init(UIController& uiController) override;
    /// Wears the skin and moves the worn outline to its button.
    void SwapSkin(SkinType type, SkinSwapButton& newButton);
    /// The colour button for the worn skin: hidden when it takes no colour, free or a video.
    void UpdateColorButton();
    /// Selects a tab; the selected one again does nothing.
    void ToggleContent(std::size_t group);
    /// The coin unlock.
    void TryPurchase();
    void ShowRandomUnlockRV();
    /// Gives and wears a random unowned skin of the selected tab.
    void UnlockRandom();
    /// The floating message, unless it is already running.
    void ShowCantAfford();
    void RV_SwitchColor();
    void SwitchColorRV();
    void SwitchColor();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void SpawnContent();
    /// Hides the unlock controls once the selected tab has nothing left to give.
    void CheckAvailable();
    void Reveal(SkinSwapButton& button);
};

} // namespace clawline
