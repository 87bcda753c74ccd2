#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"
#include "ui/UIView.h"

namespace clawline {

class Button;
class Image;
class Text;

/// The top bar, open from the start of the scene until the end-of-level view: the stage number,
/// the coin balance, the settings button (a pause button once play begins) and the skip-level
/// button.
class UIViewTop final : public UIView<UIViewTop> {
public:
    Ref<Text> CurrentLevelText;
    /// Opens the settings view.
    Ref<Button> SettingsButton;
    Ref<Image> SettingsImage;
    /// What SettingsImage shows once play begins.
    Sprite PauseSprite;
    /// Skips the level for a rewarded video; hidden until the in-game view first opens.
    Ref<Button> ResetButton;
    Ref<Text> CurrencyAmountText;

    void Init(UIController& uiController) override;
    /// "LEVEL" and the stage number; set once per scene.
    void UpdateCurrentLevel();
    /// Shows the balance of the player record; the arguments are ignored.
    void UpdateCurrency(int amount, int newAmount);
    /// The shop hides the settings button and the level text while it is open.
    void ToggleShopButtons(bool toggle);
    void ShowReset();
    /// Never turned back: the next scene load brings the settings picture back.
    void ChangeToPause();

protected:
    void OnDestroy() override;

private:
    EventHandlerId _currencyHandler;
};

} // namespace clawline
