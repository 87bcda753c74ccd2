#pragma once

#include "economy/PricedButton.h"

namespace clawline {

/// Raises the claw's launch power one level for good, for coins or, when the player cannot
/// pay, for a rewarded video.
class UpgradeButton final : public PricedButton {
public:
    /// "LV." and the level the next buy leaves the claw at.
    Ref<Text> LevelText;

    /// The price at the saved launch power.
    int GetCost() const;
    /// Level, price and offer for the balance as it is now; rewires the click.
    void RefreshButton();
    /// A buy for coins.
    void HandleUpgrade();
    /// Asks for the video that pays the upgrade ("upgrade_launch").
    void ShowRV();
    /// The video was watched to the end.
    void OnRvUpgrade();
};

} // namespace clawline
