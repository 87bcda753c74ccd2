#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "ui/UIView.h"

namespace clawline {

class BombButton;
class Button;
class UIWorldTracker;
class UpgradeButton;

/// The main menu before a stage's first level: the pulsing start prompt, the world tracker,
/// the shop button, the launch-power and bomb buttons and a one-time hint at those two.
/// Between the levels of a stage its buttons come back alone.
class UIViewMenu final : public UIView<UIViewMenu> {
public:
    /// The start prompt's node; the menu state shows it after opening the menu.
    Ref<SceneNode> StartText;
    /// Opens the shop.
    Ref<clawline::Button> ShopButton;
    Ref<UIWorldTracker> WorldTracker;
    /// Holds the menu's buttons.
    Ref<SceneNode> MenuButtons;
    Ref<UpgradeButton> LaunchPowerButton;
    Ref<BombButton> BuyBombButton;
    /// The hint that points at the two buy buttons.
    Ref<SceneNode> Tutorial;

    void Init(UIController& uiController) override;
    /// Both buy buttons again, for a changed balance or count.
    void RefreshButtons();
    /// Shows or hides the menu's buttons alone (without the prompt and the tracker), between
    /// the levels of a stage; opens and closes nothing.
    void ToggleMenuButtons(bool active);

protected:
    void OnFirstFrame() override;
    void OnOpen() override;
    void OnClose() override;

private:
    /// The hint goes the first time either buy button is used.
    void HideTutorial();
    void SetBuyButtonsActive(bool active);

    EventHandlerId _launchTutorial;
    EventHandlerId _bombTutorial;
};

} // namespace clawline
