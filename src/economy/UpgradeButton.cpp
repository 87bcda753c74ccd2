/*
 * Sells launch power, with the saved LaunchPower as the one counter behind the price, the level
 * caption and the upgrade itself. A refresh wires the click to either the coin path or the video
 * path; both raise the counter, save, refresh and only then raise OnUpgrade, so subscribers find
 * the new price in place.
 */
#include "economy/UpgradeButton.h"

#include "ads/AdManager.h"
#include "economy/CurrencyManager.h"
#include "economy/EffectMgr.h"
#include "game/save/PersistentData.h"
#include "platform/ui/Text.h"

#include <string>

namespace clawline {

int UpgradeButton::GetCost() const {
    return PriceAt(UpgradeCost, PersistentData::PlayerData().LaunchPower);
}

void UpgradeButton::RefreshButton() {
    // The offers below add a handler instead of replacing one, so without this a click would buy
    // once per past refresh.
    ClearClicks();
    const PlayerData& data = PersistentData::PlayerData();
    if (Text* level = LevelText.Get()) level->SetText("LV." + std::to_string(data.LaunchPower + 1));
    ShowCost(GetCost());
    Ref<UpgradeButton> self(this);
    // A balance equal to the price still pays: 100 coins buy at 100, 99 get the video.
    if (data.Currency < Cost) {
        ShowVideoOffer([self] {
            if (UpgradeButton* button = self.Get()) button->ShowRV();
        });
    } else {
        ShowAffordable([self] {
            if (UpgradeButton* button = self.Get()) button->HandleUpgrade();
        });
    }
}

void UpgradeButton::HandleUpgrade() {
    EffectMgr::HapticVibrate(VibrateType::Light);
    CurrencyManager::Transaction(BankTransaction::Use, Cost);
    PersistentData::PlayerData().LaunchPower += 1;
    // One save after both changes stores the spent coins and the new level together.
    PersistentData::Save();
    RefreshButton();
    OnUpgrade.Invoke();
}

void UpgradeButton::ShowRV() {
    Ref<UpgradeButton> self(this);
    AdManager::Instance().ShowRewardedAd(
        "upgrade_launch",
        [self] {
            if (UpgradeButton* button = self.Get()) button->OnRvUpgrade();
        },
        nullptr);
}

void UpgradeButton::OnRvUpgrade() {
    PersistentData::PlayerData().LaunchPower += 1;
    PersistentData::Save();
    RefreshButton();
    OnUpgrade.Invoke();
}

} // namespace clawline
