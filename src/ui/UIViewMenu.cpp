/*
 * Connects the main menu's buttons to the game in Init, then shows or hides the menu's nodes as
 * the view opens and closes. A use of the launch-power or bomb button raises its OnUpgrade, whose
 * handlers apply the game effect, refresh both buttons and, while the hint is up, take the hint
 * away. Which parts appear depends on saved progress, read afresh from PersistentData at each
 * step. The two stored handler ids tie OnOpen, which adds the hint's handlers, to HideTutorial,
 * which removes them.
 */
#include "ui/UIViewMenu.h"

#include "ads/AdManager.h"
#include "economy/BombButton.h"
#include "economy/UpgradeButton.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "player/PlayerController.h"
#include "ui/UIController.h"
#include "ui/UIViewShop.h"
#include "ui/UIWorldTracker.h"

namespace clawline {

void UIViewMenu::Init(UIController& uiController) {
    UIView<UIViewMenu>::Init(uiController);
    // Started here and not in OnOpen, so that opening the menu again does not stack a second
    // endless pulse.
    if (SceneNode* prompt = StartText.Get())
        Tween::Scale(*prompt, 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Ref<UIViewMenu> self(this);
    if (UpgradeButton* launch = LaunchPowerButton.Get()) {
        launch->OnUpgrade.Add([] {
            GameManager* manager = GameManager::Find();
            if (PlayerController* player = manager ? manager->Player.Get() : nullptr)
                player->SetLaunchSpeed(player->SuperLaunch);
        });
        launch->OnUpgrade.Add([self] {
            if (UIViewMenu* menu = self.Get()) menu->RefreshButtons();
        });
    }
    if (BombButton* bomb = BuyBombButton.Get()) {
        bomb->OnUpgrade.Add([] {
            if (GameManager* manager = GameManager::Find()) manager->SpawnBomb();
        });
        bomb->OnUpgrade.Add([self] {
            if (UIViewMenu* menu = self.Get()) menu->RefreshButtons();
        });
    }
    RefreshButtons();
    if (PersistentData::PlayerData().TotalLevel <= 0) SetBuyButtonsActive(false);
    if (clawline::Button* shop = ShopButton.Get()) shop->OnClick.Add([] { UIViewShop::Open(); });
}

void UIViewMenu::OnFirstFrame() {
    AdManager::Instance().ShowBanner();
}

void UIViewMenu::OnOpen() {
    const PlayerData& data = PersistentData::PlayerData();
    UIWorldTracker* tracker = WorldTracker.Get();
    if (tracker) tracker->Node().SetActive(true);
    if (SceneNode* prompt = StartText.Get()) prompt->SetActive(true);
    // At stage 0 this undoes the activation above; UpdateTracker still runs on the hidden tracker.
    if (tracker && data.TotalStage <= 0) tracker->Node().SetActive(false);
    if (tracker) tracker->UpdateTracker();
    // For example, TotalStage 1, CurrentLevel 0 and LaunchPower 0 bring the hint up, while a
    // LaunchPower of 1 or a CurrentLevel of 1 keeps it away.
    if (data.TotalStage == 1 && data.CurrentLevel == 0 && data.LaunchPower <= 0) {
        if (SceneNode* hint = Tutorial.Get()) hint->SetActive(true);
        // OnOpen runs again whenever the shop closes: one hider per button is enough.
        Ref<UIViewMenu> self(this);
        auto hide = [self] {
            if (UIViewMenu* menu = self.Get()) menu->HideTutorial();
        };
        if (BombButton* bomb = BuyBombButton.Get()) {
            bomb->OnUpgrade.Remove(_bombTutorial);
            _bombTutorial = bomb->OnUpgrade.Add(hide);
        }
        if (UpgradeButton* launch = LaunchPowerButton.Get()) {
            launch->OnUpgrade.Remove(_launchTutorial);
            _launchTutorial = launch->OnUpgrade.Add(hide);
        }
    }
    if (data.TotalStage <= 0) SetBuyButtonsActive(false);
    AdManager::Instance().ShowCrossPromo();
}

// Runs from inside the OnUpgrade of the button just used, so the event has to allow a handler to
// be removed during its own call. Both buttons lose their handler, whichever one was used.
void UIViewMenu::HideTutorial() {
    if (SceneNode* hint = Tutorial.Get()) hint->SetActive(false);
    if (BombButton* bomb = BuyBombButton.Get()) bomb->OnUpgrade.Remove(_bombTutorial);
    if (UpgradeButton* launch = LaunchPowerButton.Get()) launch->OnUpgrade.Remove(_launchTutorial);
    _bombTutorial = {};
    _launchTutorial = {};
}

void UIViewMenu::OnClose() {
    AdManager::Instance().HideCrossPromo();
    if (UIWorldTracker* tracker = WorldTracker.Get()) tracker->Node().SetActive(false);
    if (SceneNode* prompt = StartText.Get()) prompt->SetActive(false);
}

void UIViewMenu::RefreshButtons() {
    if (UpgradeButton* launch = LaunchPowerButton.Get()) launch->RefreshButton();
    if (BombButton* bomb = BuyBombButton.Get()) bomb->RefreshButton();
}

void UIViewMenu::ToggleMenuButtons(bool active) {
    if (clawline::Canvas* canvas = _Canvas.Get()) canvas->SetEnabled(active);
    if (SceneNode* buttons = MenuButtons.Get()) buttons->SetActive(active);
    // Runs for either value of active. From TotalStage 2 on it reverses an earlier
    // SetBuyButtonsActive(false); at 0 and 1 the two buttons keep the state they had.
    if (PersistentData::PlayerData().TotalStage >= 2) SetBuyButtonsActive(true);
}

void UIViewMenu::SetBuyButtonsActive(bool active) {
    if (UpgradeButton* launch = LaunchPowerButton.Get()) launch->Node().SetActive(active);
    if (BombButton* bomb = BuyBombButton.Get()) bomb->Node().SetActive(active);
}

} // namespace clawline
