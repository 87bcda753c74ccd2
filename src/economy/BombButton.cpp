/*
 * Sells bombs for coins or for a rewarded video, at a price that follows the number already
 * bought. RefreshButton sets the price and wires the click to one of two paths: HandleUpgrade for
 * coins, or ShowRV and then OnRvUpgrade once the video has paid. Both paths raise TotalSpawned,
 * invoke OnUpgrade and save.
 */
#include "economy/BombButton.h"

#include "ads/AdManager.h"
#include "economy/CurrencyManager.h"
#include "economy/EffectMgr.h"
#include "game/save/PersistentData.h"
#include "services/Analytics.h"

#include <string>

namespace clawline {

void BombButton::OnFirstFrame() {
    Ref<BombButton> self(this);
    OnUpgrade.Add([self] {
        if (BombButton* button = self.Get()) button->OnUpgradeAnalytics();
    });
}

int BombButton::GetCost() const {
    return PriceAt(UpgradeCost, TotalSpawned);
}

void BombButton::RefreshButton() {
    ClearClicks();
    ShowCost(GetCost());
    const PlayerData& data = PersistentData::PlayerData();
    // The caption keeps the table's price; only the offer below turns it into "FREE".
    if (data.TotalStage == 1 && data.CurrentLevel == 0 && TotalSpawned <= 0) Cost = 0;
    Ref<BombButton> self(this);
    // CanUse only asks; the coins leave in HandleUpgrade. A Cost of 0 goes through the same
    // question, so the free bomb needs no path of its own.
    if (CurrencyManager::Transaction(BankTransaction::CanUse, Cost)) {
        ShowAffordable([self] {
            if (BombButton* button = self.Get()) button->HandleUpgrade();
        });
    } else {
        ShowVideoOffer([self] {
            if (BombButton* button = self.Get()) button->ShowRV();
        });
    }
}

void BombButton::HandleUpgrade() {
    EffectMgr::HapticVibrate(VibrateType::Light);
    // Paid before RefreshButton, which replaces Cost with the price of the next bomb.
    CurrencyManager::Transaction(BankTransaction::Use, Cost);
    // Counted before the refresh so the button shows the next price: buying with TotalSpawned at 2
    // makes it 3, and GetCost then looks up 3.
    TotalSpawned += 1;
    RefreshButton();
    OnUpgrade.Invoke();
    PersistentData::Save();
    const std::string level = std::to_string(PersistentData::PlayerData().TotalLevel);
    Analytics::PowerUpUsed(level, level, "level", "bomb");
}

void BombButton::ShowRV() {
    // The video ends some time later, when the button may be gone; the handle then comes up empty
    // and the callback does nothing.
    Ref<BombButton> self(this);
    AdManager::Instance().ShowRewardedAd(
        "buy_bomb",
        [self] {
            if (BombButton* button = self.Get()) button->OnRvUpgrade();
        },
        nullptr);
}

void BombButton::OnRvUpgrade() {
    RefreshButton();
    TotalSpawned += 1;
    PersistentData::Save();
    OnUpgrade.Invoke();
}

void BombButton::OnUpgradeAnalytics() {
    const PlayerData& data = PersistentData::PlayerData();
    Analytics::PowerUpUsed(std::to_string(data.TotalLevel), std::to_string(data.CurrentLevel),
                           "level", "bomb");
}

} // namespace clawline
