#pragma once

#include "economy/PricedButton.h"

namespace clawline {

/// Buys a bomb that drops next to the claw for the coming level, for coins or, when the player
/// cannot pay, for a rewarded video. The count starts again with every load of the scene, and
/// so does the price.
class BombButton final : public PricedButton {
public:
    /// Bombs bought since the scene loaded; never saved.
    int TotalSpawned = 0;

    /// The price after TotalSpawned bombs.
    int GetCost() const;
    /// Price and offer for the balance as it is now; rewires the click. The first bomb of the
    /// second stage's first level is free.
    void RefreshButton();
    /// A buy for coins.
    void HandleUpgrade();
    /// Asks for the video that pays the bomb ("buy_bomb").
    void ShowRV();
    /// The video was watched to the end.
    void OnRvUpgrade();
    /// Reports the bomb granted; listens to OnUpgrade.
    void OnUpgradeAnalytics();

protected:
    void OnFirstFrame() override;
};

} // namespace clawline
