/*
 * Keeps the top bar's labels in step with the player record and passes its button clicks on. Init
 * fills both labels and subscribes to the static currency event; OnDestroy removes that
 * subscription. The remaining methods are switches for other code to call as the game moves
 * between shop, menu and play.
 */
#include "ui/UIViewTop.h"

#include "economy/CurrencyManager.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"
#include "ui/UIViewSettings.h"

#include <string>

namespace clawline {

void UIViewTop::Init(UIController& uiController) {
    UIView<UIViewTop>::Init(uiController);
    UpdateCurrentLevel();
    if (Button* settings = SettingsButton.Get())
        settings->OnClick.Add([] { UIViewSettings::Open(); });
    if (Button* reset = ResetButton.Get()) {
        // Hidden at set-up; ShowReset is what brings it into view.
        reset->Node().SetActive(false);
        reset->OnClick.Add([] {
            // The manager is looked up at the click, so nothing from set-up has to stay alive in
            // the handler.
            if (GameManager* manager = GameManager::Find()) manager->OnRVSkip();
        });
    }
    // The event outlives the scene; the handler goes with this view (OnDestroy).
    CurrencyManager::OnCurrenyChanged.Remove(_currencyHandler);
    Ref<UIViewTop> self(this);
    _currencyHandler = CurrencyManager::OnCurrenyChanged.Add([self](int amount, int newAmount) {
        if (UIViewTop* top = self.Get()) top->UpdateCurrency(amount, newAmount);
    });
    // Fills the label before the first change arrives. The zeros do no harm, as the balance is
    // read from the record.
    UpdateCurrency(0, 0);
}

void UIViewTop::OnDestroy() {
    CurrencyManager::OnCurrenyChanged.Remove(_currencyHandler);
}

void UIViewTop::UpdateCurrentLevel() {
    // TotalStage counts from 0, so a record of 0 reads as stage 1.
    if (Text* label = CurrentLevelText.Get())
        label->SetText(TavrinLocalization::Strings::Get("LEVEL") + " " +
                       std::to_string(PersistentData::PlayerData().TotalStage + 1));
}

void UIViewTop::UpdateCurrency(int /*amount*/, int /*newAmount*/) {
    if (Text* label = CurrencyAmountText.Get())
        label->SetText(std::to_string(PersistentData::PlayerData().Currency));
}

void UIViewTop::ToggleShopButtons(bool toggle) {
    if (Button* settings = SettingsButton.Get()) settings->Node().SetActive(toggle);
    if (Text* level = CurrentLevelText.Get()) level->Node().SetActive(toggle);
}

void UIViewTop::ShowReset() {
    if (Button* reset = ResetButton.Get()) reset->Node().SetActive(true);
}

void UIViewTop::ChangeToPause() {
    if (Image* image = SettingsImage.Get()) image->SetSprite(PauseSprite);
}

} // namespace clawline
