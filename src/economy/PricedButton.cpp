#include "economy/PricedButton.h"

#include "platform/core/Assert.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <climits>
#include <cmath>
#include <string>
#include <utility>

namespace clawline {

namespace {

/// Two spaces, then the coin.
constexpr const char* COIN_SUFFIX = "  <sprite=0>";

} // namespace

int PricedButton::PriceAt(const std::vector<int>& table, int bought) {
    CLAW_ASSERT(!table.empty(), "a price table holds at least one price");
    if (table.empty()) return 0;
    // A count below zero (a scene's starting value) buys at the first price.
    const std::size_t n = bought < 0 ? 0 : static_cast<std::size_t>(bought);
    if (n < table.size()) return table[n];
    const float price = std::pow(1.05f, static_cast<float>(n)) * static_cast<float>(table.back());
    // The growth overflows a float long before a counter runs out, and converting a value
    // beyond the int range (or the NaN of infinity times a free last price) is undefined.
    if (std::isnan(price)) return 0;
    if (price >= 2147483648.0f) return INT_MAX;
    if (price <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(std::nearbyint(price));
}

void PricedButton::ShowCost(int cost) {
    Cost = cost;
    if (Text* text = CostText.Get()) text->SetText(std::to_string(Cost) + COIN_SUFFIX);
}

void PricedButton::ShowAffordable(std::function<void()> onBuy) {
    if (Image* image = ButtonImage.Get()) image->SetSprite(AffordButtonSprite);
    if (Text* text = CostText.Get()) {
        text->Node().SetActive(true);
        if (Cost <= 0) text->SetText(TavrinLocalization::Strings::Get("FREE") + COIN_SUFFIX);
    }
    if (SceneNode* video = RVImage.Get()) video->SetActive(false);
    if (clawline::Button* button = Button.Get()) button->OnClick.Add(std::move(onBuy));
}

void PricedButton::ShowVideoOffer(std::function<void()> onWatch) {
    if (Image* image = ButtonImage.Get()) image->SetSprite(RVButtonSprite);
    if (Text* text = CostText.Get()) text->SetText(TavrinLocalization::Strings::Get("FREE"));
    if (SceneNode* video = RVImage.Get()) video->SetActive(true);
    if (clawline::Button* button = Button.Get()) button->OnClick.Add(std::move(onWatch));
}

void PricedButton::ClearClicks() {
    if (clawline::Button* button = Button.Get()) button->OnClick.RemoveAllListeners();
}

} // namespace clawline
