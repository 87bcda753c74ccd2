#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/Singleton.h"
#include "platform/time/TimedRoutine.h"

#include <functional>
#include <optional>
#include <string>

namespace clawline {

struct AdError;
struct AdInfo;
struct AdNetworkConfiguration;

/// The game's one gateway to the ad mediation service. It starts the service with the settings
/// record's key, passes the service's consent finding on to the consent service, and then keeps
/// one interstitial, one rewarded video and one banner loaded. Interstitials are paced (a start
/// level, a timer after each one and half of it after each paid reward); rewarded videos pay
/// the caller's callback; failed loads are retried with a back-off of 2 to 64 seconds; every
/// paid impression is reported as ad revenue. It is made on first use (at the latest right
/// after the first scene has loaded) on a node that survives scene loads.
///
/// A request that finds no ad ready does nothing and calls nobody back: callers never wait for
/// a callback that may not come.
class AdManager final : public Singleton<AdManager, SingletonLifetime::SurvivesLoads> {
public:
    /// Raised once the ad mediation service is initialised and the consent status passed on;
    /// the attribution service starts on it.
    static inline Event<> OnMaxInitialized;

    /// Makes the manager, once the first scene has loaded.
    static void InitializeAfterLoad();
    /// The consent dialog is on screen: no interstitial, banner or cross promotion then.
    static bool isGDPRActive();

    /// Each request replaces the callbacks and the placement of the one before, shown or not.
    void ShowInterstitial(const std::string& placement, std::function<void()> onInterstitialShow,
                          std::function<void()> onInterstitialClose);
    void ShowRewardedAd(const std::string& placement, std::function<void()> onRewardReceived,
                        std::function<void()> onRewardFailed);
    void ShowBanner();
    /// Hides the banner and creates a fresh, hidden one in its place.
    void HideBanner();
    void ShowCrossPromo();
    void HideCrossPromo();
    /// Neither shows nor hides the block: only what ShowCrossPromo does from now on.
    void ToggleCrossPromoBlock(bool blocked);
    bool CrossPromoBlocked() const { return _crossPromoBlocked; }
    /// Every paid impression: interstitial, rewarded, banner and app-open.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    /// The banner has been asked to show and not hidden since.
    bool BannerShowing() const { return _bannerShowing; }
    /// The mediation service has reported that it is initialised.
    bool MaxInitialized() const { return _maxInitialized; }
    /// The placement of the latest interstitial or rewarded request, for tools and bots.
    const std::string& LastPlacement() const { return _lastPlacement; }
    /// What became of it: "no ad ready", "started", "shown", "reward paid", ...
    const std::string& LastOutcome() const { return _lastOutcome; }

protected:
    void OnCreate() override;

private:
    void Init();
    void OnSdkInitialized(const AdNetworkConfiguration& configuration);
    void CheckUserConsent(const AdNetworkConfiguration& configuration);

    void InitializeInterstitialAds();
    void LoadInterstitial();
    void OnInterstitialLoadedEvent(const AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnInterstitialDisplayedEvent(const AdInfo& adInfo);
    void OnInterstitialClickedEvent(const AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const AdInfo& adInfo, const AdError& error);

    void InitializeRewardedAds();
    void LoadRewardedAd();
    void OnRewardedAdLoadedEvent(const AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdDisplayedEvent(const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const AdInfo& adInfo, const AdError& error);
    void OnRewardedAdReceivedRewardEvent(const AdInfo& adInfo);

    void InitializeBannerAds();
    void LoadBannerAds();

    /// 2 to the power min(6, attempt) seconds of game time, then the load.
    TimedRoutine RetryLoad(int attempt, void (AdManager::*load)());
    /// Wraps a handler so that it never reaches a destroyed manager.
    template <typename... Args> auto Handler(void (AdManager::*handler)(Args...));
    static float GameTime();
    void Outcome(const std::optional<std::string>& placement, std::string outcome);

    int _interRetryAttempt = 0;
    /// Game time up to which no interstitial is shown.
    float _nextInterAdTime = 0;
    std::function<void()> _onInterstitialShow;
    std::function<void()> _onInterstitialClose;
    std::optional<std::string> _interPlacement;
    std::function<void()> _onRewardReceived;
    std::function<void()> _onRewardFailed;
    int _rvRetryAttempt = 0;
    std::optional<std::string> _rvPlacement;
    bool _bannerShowing = false;
    bool _crossPromoBlocked = false;

    bool _maxInitialized = false;
    /// The service may report that it is initialised more than once; its ad events are
    /// subscribed to once, or every reward would be paid twice.
    bool _adEventsSubscribed = false;
    std::string _lastPlacement;
    std::string _lastOutcome;
};

} // namespace clawline
