#include "ads/AdManager.h"

#include "game/GameManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"

namespace clawline {

namespace {

// The ad units come with the ad settings record; until it lands the network's own default unit
// of each format serves.
constexpr const char* INTERSTITIAL_UNIT = "";
constexpr const char* REWARDED_UNIT = "";

} // namespace

void AdManager::OnCreate() {
    // The network outlives this component, so its handlers go through a handle that empties.
    Ref<AdManager> self(this);
    auto with = [self](void (*act)(AdManager&)) {
        return [self, act](const auto&...) {
            if (AdManager* manager = self.Get()) act(*manager);
        };
    };
    AdNetwork& network = Services::Get<AdNetwork>();
    AdEvents& inter = network.Events(FullscreenAd::Interstitial);
    inter.Displayed.Add(with([](AdManager& m) { InvokeOnce(m._onInterstitialShow); }));
    inter.Hidden.Add(with([](AdManager& m) { InvokeOnce(m._onInterstitialClose); }));
    inter.DisplayFailed.Add(with([](AdManager& m) { InvokeOnce(m._onInterstitialClose); }));
    AdEvents& rewarded = network.Events(FullscreenAd::Rewarded);
    rewarded.RewardReceived.Add(with([](AdManager& m) {
        std::function<void()> onReward = std::move(m._onRewardReceived);
        m._onRewardReceived = nullptr;
        m._onRewardFailed = nullptr;
        if (onReward) onReward();
    }));
    rewarded.DisplayFailed.Add(with([](AdManager& m) { InvokeOnce(m._onRewardFailed); }));
}

void AdManager::InvokeOnce(std::function<void()>& callback) {
    std::function<void()> call = std::move(callback);
    callback = nullptr;
    if (call) call();
}

void AdManager::ShowInterstitial(const std::string& placement,
                                 std::function<void()> onInterstitialShow,
                                 std::function<void()> onInterstitialClose) {
    _onInterstitialShow = std::move(onInterstitialShow);
    _onInterstitialClose = std::move(onInterstitialClose);
    AdNetwork& network = Services::Get<AdNetwork>();
    if (!network.IsReady(FullscreenAd::Interstitial, INTERSTITIAL_UNIT)) return;
    network.Show(FullscreenAd::Interstitial, INTERSTITIAL_UNIT, placement);
    // Raised here, not when the network reports the ad displayed a frame later: the next level
    // must already be held back on the frame of the request.
    if (GameManager* game = GameManager::Find()) game->AdShowing = true;
}

void AdManager::ShowRewardedAd(const std::string& placement, std::function<void()> onRewardReceived,
                               std::function<void()> onRewardFailed) {
    _onRewardReceived = std::move(onRewardReceived);
    _onRewardFailed = std::move(onRewardFailed);
    AdNetwork& network = Services::Get<AdNetwork>();
    if (network.IsReady(FullscreenAd::Rewarded, REWARDED_UNIT))
        network.Show(FullscreenAd::Rewarded, REWARDED_UNIT, placement);
}

} // namespace clawline
