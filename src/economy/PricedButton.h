#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <vector>

namespace clawline {

class Button;
class Image;
class Text;

/// What the menu's two buy buttons share: a price from a table shown with the coin, and a
/// "free" video offer in its place when the player cannot pay.
class PricedButton : public Component {
public:
    /// Raised after every buy, paid or rewarded.
    Event<> OnUpgrade;
    /// The button's background: AffordButtonSprite or RVButtonSprite.
    Ref<Image> ButtonImage;
    /// Its click handler is rewired by every refresh.
    Ref<clawline::Button> Button;
    Ref<Text> CostText;
    clawline::Sprite AffordButtonSprite;
    clawline::Sprite RVButtonSprite;
    /// The video icon, shown with the offer.
    Ref<SceneNode> RVImage;
    /// The current price, set by the refresh.
    int Cost = 0;
    /// Price by the number bought so far; at least one entry.
    std::vector<int> UpgradeCost;

    /// The price after `bought` buys: the table's entry, and past its end 5 % more per buy than
    /// the last entry, rounded half to even in single precision and held at the int32 limits.
    static int PriceAt(const std::vector<int>& table, int bought);

protected:
    /// Cost and its caption: the price followed by the coin.
    void ShowCost(int cost);
    /// The coin offer; a price of 0 or less reads "FREE" with the coin. A click calls onBuy.
    void ShowAffordable(std::function<void()> onBuy);
    /// The video offer: "FREE" with the video icon. A click calls onWatch.
    void ShowVideoOffer(std::function<void()> onWatch);
    /// Forgets every click handler.
    void ClearClicks();
};

} // namespace clawline
