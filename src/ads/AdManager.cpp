/*
 * Connects the game's ad requests to the mediation network and carries the network's events back
 * to the game and the reporting services. Start-up runs from OnCreate through Init to
 * OnSdkInitialized, which passes on consent, reads the configuration, subscribes to the ad events
 * and begins the first loads. A show request stores its callbacks and placement, passes its checks
 * and goes to the network; the event handlers later pick up that stored state, run the callbacks,
 * report to the publisher's service and load the next ad. Interstitials and rewarded videos share
 * _nextInterAdTime and the last outcome.
 */
#include "ads/AdManager.h"

#include "ads/CrossPromoUI.h"
#include "ads/SDKSettings.h"
#include "economy/ConfigManager.h"
#include "game/GameManager.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Services.h"
#include "platform/services/TavrinAnalytics.h"
#include "platform/services/TavrinGDPR.h"
#include "platform/time/Time.h"
#include "platform/time/Wait.h"
#include "services/Analytics.h"

#include <algorithm>
#include <fmt/format.h>

namespace clawline {

namespace {

/// The longest retry back-off: 2 to the power 6 seconds.
constexpr int MAX_RETRY_EXPONENT = 6;
constexpr const char* UNKNOWN_NETWORK = "unknown";
constexpr const char* BANNER_PLACEMENT = "BottomCenter";
constexpr const char* NO_PLACEMENT = "no_placement";

AdNetwork& Network() {
    return Services::Get<AdNetwork>();
}

TavrinAnalytics& Publisher() {
    return Services::Get<TavrinAnalytics>();
}

} // namespace

// Turns a member function into a callable that an event can hold. Args is deduced from the
// handler's own signature, so one template serves HideBanner with no arguments and the
// load-failure handlers with two.
template <typename... Args> auto AdManager::Handler(void (AdManager::*handler)(Args...)) {
    // The network and the consent service outlive this component (tests make a fresh one per
    // engine), so their events reach it through a handle that empties.
    Ref<AdManager> self(this);
    // Where the handler takes a const reference, Args is that reference type too, so the event
    // data is passed through without a copy.
    return [self, handler](Args... args) {
        if (AdManager* manager = self.Get()) (manager->*handler)(args...);
    };
}

void AdManager::InitializeAfterLoad() {
    Instance();
}

bool AdManager::isGDPRActive() {
    return Services::Get<TavrinGDPR>().IsDialogOpen();
}

float AdManager::GameTime() {
    return static_cast<float>(Time::TimeSinceStart());
}

// Records the latest step for LastPlacement and LastOutcome; a missing placement becomes an empty
// string. The text is more than a label: OnRewardedAdHiddenEvent compares it with "reward paid",
// so the two places must keep the same wording.
void AdManager::Outcome(const std::optional<std::string>& placement, std::string outcome) {
    _lastPlacement = placement.value_or("");
    _lastOutcome = std::move(outcome);
}

// The consent events are subscribed to before Init, because the network's initialisation leads to
// consent.Initialize, and a dialog opened from there must already be able to hide the banner.
// Closing the dialog asks for the banner whatever ShowBannerOnStart says.
void AdManager::OnCreate() {
    TavrinGDPR& consent = Services::Get<TavrinGDPR>();
    consent.OnOpen.Add(Handler(&AdManager::HideBanner));
    consent.OnClosed.Add(Handler(&AdManager::ShowBanner));
    Init();
}

// The key, the extra parameters and the Initialized handler are in place before Initialize is
// called, so the network starts with its full settings and its report finds a listener even if it
// comes at once.
void AdManager::Init() {
    AdNetwork& network = Network();
    network.SetSdkKey(SDKSettings::Settings.ApplovinSDKKey);
    for (const auto& [key, value] : SDKSettings::Settings.ExtraParameters)
        network.SetExtraParameter(key, value);
    network.Initialized.Add(Handler(&AdManager::OnSdkInitialized));
    network.Initialize();
}

// The order matters. Consent goes first, so that ShowBanner and the subscribers of
// OnMaxInitialized see its state; the configuration comes before the banner, which reads
// adaptiveBanner from it. A repeated report runs the whole sequence again, but only the loads, not
// the ad event subscriptions.
void AdManager::OnSdkInitialized(const AdNetworkConfiguration& configuration) {
    _maxInitialized = true;
    CheckUserConsent(configuration);
    if (OnMaxInitialized.HasSubscribers()) OnMaxInitialized.Invoke();
    ConfigManager::Init();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    // Set after the three initialisers, since they all test it: set any earlier, the ones still to
    // run would skip their subscriptions.
    _adEventsSubscribed = true;
}

void AdManager::CheckUserConsent(const AdNetworkConfiguration& configuration) {
    TavrinGDPR& consent = Services::Get<TavrinGDPR>();
    switch (configuration.ConsentDialog) {
    case ConsentDialogState::Applies:
        consent.Initialize(UserStatus::Applies);
        break;
    case ConsentDialogState::DoesNotApply:
        consent.Initialize(UserStatus::DoesNotApply);
        break;
    // A finding that is neither of the two definite answers is passed on as Unknown rather than
    // taken as a no.
    default:
        consent.Initialize(UserStatus::Unknown);
        break;
    }
}

// Attempt 1 waits 2 seconds, attempt 3 waits 8, and attempt 6 and later ones wait 64. Capping the
// exponent before the shift also keeps a long run of failures from shifting past the width of an
// int. The load is a member pointer, so both full-screen formats share this routine.
TimedRoutine AdManager::RetryLoad(int attempt, void (AdManager::*load)()) {
    co_await Wait::Seconds(static_cast<float>(1 << std::min(MAX_RETRY_EXPONENT, attempt)));
    (this->*load)();
}

void AdManager::InitializeInterstitialAds() {
    if (!_adEventsSubscribed) {
        AdEvents& events = Network().Events(FullscreenAd::Interstitial);
        events.Loaded.Add(Handler(&AdManager::OnInterstitialLoadedEvent));
        events.LoadFailed.Add(Handler(&AdManager::OnInterstitialLoadFailedEvent));
        events.Displayed.Add(Handler(&AdManager::OnInterstitialDisplayedEvent));
        events.Clicked.Add(Handler(&AdManager::OnInterstitialClickedEvent));
        events.Hidden.Add(Handler(&AdManager::OnInterstitialDismissedEvent));
        events.DisplayFailed.Add(Handler(&AdManager::OnInterstitialAdFailedToDisplayEvent));
        // Handler does not fit here: OnAdRevenuePaidEvent takes the ad unit as a separate
        // argument, while the event delivers only the AdInfo. The lambda supplies it and holds the
        // manager through the same kind of emptying handle.
        Ref<AdManager> self(this);
        events.RevenuePaid.Add([self](const AdInfo& info) {
            if (AdManager* manager = self.Get()) manager->OnAdRevenuePaidEvent(info.AdUnitId, info);
        });
    }
    LoadInterstitial();
}

void AdManager::LoadInterstitial() {
    Network().Load(FullscreenAd::Interstitial, SDKSettings::InterstitialAdUnitId());
}

// Checks run in the order consent dialog, start level, timer, ad ready, and the first that fails
// sets the outcome. Callbacks and placement are stored ahead of the checks so that the outcome
// names this request, refused or not. A refusal runs neither callback.
void AdManager::ShowInterstitial(const std::string& placement,
                                 std::function<void()> onInterstitialShow,
                                 std::function<void()> onInterstitialClose) {
    _onInterstitialShow = std::move(onInterstitialShow);
    _onInterstitialClose = std::move(onInterstitialClose);
    _interPlacement = placement;
    if (isGDPRActive()) {
        Log::Info("Ad Not Ready - GDPR is Open");
        Outcome(_interPlacement, "refused: the consent dialog is open");
        return;
    }
    // The start level itself qualifies: with interstitialStartLevel at 5, a TotalLevel of 4 is
    // refused and 5 goes on to the timer.
    if (PersistentData::PlayerData().TotalLevel < ConfigManager::Configs.interstitialStartLevel) {
        Log::Info("Ad Not Ready - Min level not reached");
        Outcome(_interPlacement, "refused: the start level is not reached");
        return;
    }
    float now = GameTime();
    // The limit itself still counts as too early: with _nextInterAdTime at 130, a request at 130
    // is refused and one at 130.5 passes.
    if (now <= _nextInterAdTime) {
        Log::Info(fmt::format("Ad not ready - Not time yet : {}s Left", _nextInterAdTime - now));
        Outcome(_interPlacement, "refused: not time yet");
        return;
    }
    AdNetwork& network = Network();
    // No load is started from here. Loading is driven by initialisation, by the dismissed and
    // failed-to-display handlers and by RetryLoad, so a request cannot pile up extra loads.
    if (!network.IsReady(FullscreenAd::Interstitial, SDKSettings::InterstitialAdUnitId())) {
        Outcome(_interPlacement, "no ad ready");
        return;
    }
    network.Show(FullscreenAd::Interstitial, SDKSettings::InterstitialAdUnitId(), placement);
    // Raised with the request, not when the network reports the ad a frame later: the next
    // level must already be held back on the frame of the request.
    if (GameManager* game = GameManager::Find()) game->AdShowing = true;
    Publisher().InterstitialStart(_interPlacement.value_or(""), UNKNOWN_NETWORK);
    Outcome(_interPlacement, "started");
}

// Clearing the count makes the next failure start again at a 2 second wait. The placement reported
// is that of the latest request, or empty before the first one.
void AdManager::OnInterstitialLoadedEvent(const AdInfo& /*adInfo*/) {
    _interRetryAttempt = 0;
    Publisher().InterstitialLoad(_interPlacement.value_or(""), UNKNOWN_NETWORK);
}

void AdManager::OnInterstitialLoadFailedEvent(const std::string& /*adUnitId*/,
                                              const AdError& /*error*/) {
    // Counted before the routine starts, so the first failure waits 2 seconds and not 1.
    _interRetryAttempt += 1;
    StartRoutine(RetryLoad(_interRetryAttempt, &AdManager::LoadInterstitial));
    Publisher().InterstitialShowFail(_interPlacement.value_or(""), UNKNOWN_NETWORK, std::nullopt,
                                     AdErrorType::Undefined);
}

void AdManager::OnInterstitialDisplayedEvent(const AdInfo& /*adInfo*/) {
    // The field is emptied before the call, so a callback that stores a new request's callbacks
    // does not have them wiped afterwards, and a repeated event does not run the old one again.
    std::function<void()> onShow = std::exchange(_onInterstitialShow, nullptr);
    if (onShow) onShow();
    Publisher().InterstitialShow(_interPlacement.value_or(""), UNKNOWN_NETWORK);
    Outcome(_interPlacement, "shown");
}

void AdManager::OnInterstitialClickedEvent(const AdInfo& /*adInfo*/) {
    Publisher().InterstitialClick(_interPlacement.value_or(""), UNKNOWN_NETWORK);
}

void AdManager::OnInterstitialDismissedEvent(const AdInfo& /*adInfo*/) {
    // The pause is counted from the closing, not from the request: closed at 100 with a timer of
    // 30, the next interstitial is held back up to 130. It is set before onClose runs, so a
    // request made inside that callback already meets the new limit.
    _nextInterAdTime = GameTime() + static_cast<float>(ConfigManager::Configs.interstitialTimer);
    std::function<void()> onClose = std::exchange(_onInterstitialClose, nullptr);
    if (onClose) onClose();
    LoadInterstitial();
    Publisher().InterstitialEnd(_interPlacement.value_or(""), UNKNOWN_NETWORK);
    Outcome(_interPlacement, "closed");
}

// The close callback runs here as well, since a caller that continues its flow from it would
// otherwise stay stuck. _nextInterAdTime is left alone, so a failed display costs no waiting time.
void AdManager::OnInterstitialAdFailedToDisplayEvent(const AdInfo& /*adInfo*/,
                                                     const AdError& /*error*/) {
    std::function<void()> onClose = std::exchange(_onInterstitialClose, nullptr);
    if (onClose) onClose();
    LoadInterstitial();
    Publisher().InterstitialShowFail(_interPlacement.value_or(""), UNKNOWN_NETWORK, std::nullopt,
                                     AdErrorType::Undefined);
    Outcome(_interPlacement, "failed to display");
}

void AdManager::InitializeRewardedAds() {
    // RewardReceived is the event that pays the player, which makes the guard matter most here;
    // the load below runs on a repeated initialisation too.
    if (!_adEventsSubscribed) {
        AdEvents& events = Network().Events(FullscreenAd::Rewarded);
        events.Loaded.Add(Handler(&AdManager::OnRewardedAdLoadedEvent));
        events.LoadFailed.Add(Handler(&AdManager::OnRewardedAdLoadFailedEvent));
        events.Displayed.Add(Handler(&AdManager::OnRewardedAdDisplayedEvent));
        events.Clicked.Add(Handler(&AdManager::OnRewardedAdClickedEvent));
        events.Hidden.Add(Handler(&AdManager::OnRewardedAdHiddenEvent));
        events.DisplayFailed.Add(Handler(&AdManager::OnRewardedAdFailedToDisplayEvent));
        events.RewardReceived.Add(Handler(&AdManager::OnRewardedAdReceivedRewardEvent));
        Ref<AdManager> self(this);
        events.RevenuePaid.Add([self](const AdInfo& info) {
            if (AdManager* manager = self.Get()) manager->OnAdRevenuePaidEvent(info.AdUnitId, info);
        });
    }
    LoadRewardedAd();
}

void AdManager::LoadRewardedAd() {
    Network().Load(FullscreenAd::Rewarded, SDKSettings::RewardedAdUnitId());
}

// Needs only a ready ad: the consent dialog, the start level and the interstitial timer are not
// consulted. With no ad ready neither callback runs; onRewardFailed is kept for a video that fails
// to display, and closing one early does not call it.
void AdManager::ShowRewardedAd(const std::string& placement, std::function<void()> onRewardReceived,
                               std::function<void()> onRewardFailed) {
    _onRewardReceived = std::move(onRewardReceived);
    _onRewardFailed = std::move(onRewardFailed);
    _rvPlacement = placement;
    AdNetwork& network = Network();
    if (!network.IsReady(FullscreenAd::Rewarded, SDKSettings::RewardedAdUnitId())) {
        Outcome(_rvPlacement, "no ad ready");
        return;
    }
    network.Show(FullscreenAd::Rewarded, SDKSettings::RewardedAdUnitId(), placement);
    Publisher().RewardVideoStart(placement, UNKNOWN_NETWORK);
    Outcome(_rvPlacement, "started");
}

void AdManager::OnRewardedAdLoadedEvent(const AdInfo& /*adInfo*/) {
    _rvRetryAttempt = 0;
    Publisher().RewardVideoLoad(_rvPlacement.value_or(""), UNKNOWN_NETWORK);
}

void AdManager::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/,
                                            const AdError& /*error*/) {
    _rvRetryAttempt += 1;
    StartRoutine(RetryLoad(_rvRetryAttempt, &AdManager::LoadRewardedAd));
    // The publisher's service takes the placement in the network's place here.
    Publisher().RewardVideoLoadFail(_rvPlacement.value_or(""), std::nullopt, AdErrorType::Undefined,
                                    NO_PLACEMENT);
}

// The rewarded handlers from here on report the network named in the event, where the interstitial
// ones send UNKNOWN_NETWORK.
void AdManager::OnRewardedAdDisplayedEvent(const AdInfo& adInfo) {
    Publisher().RewardVideoShow(_rvPlacement.value_or(""), adInfo.NetworkName);
    Outcome(_rvPlacement, "shown");
}

void AdManager::OnRewardedAdClickedEvent(const AdInfo& adInfo) {
    Publisher().RewardVideoClick(_rvPlacement.value_or(""), adInfo.NetworkName);
}

void AdManager::OnRewardedAdHiddenEvent(const AdInfo& adInfo) {
    LoadRewardedAd();
    Publisher().RewardVideoEnd(_rvPlacement.value_or(""), adInfo.NetworkName);
    // Tells the two endings apart by the outcome the reward handler left behind, so the text
    // depends on the reward arriving before the close. Payment does not: the stored callbacks are
    // not touched here, and a later reward event still pays.
    Outcome(_rvPlacement, _lastOutcome == "reward paid" ? "closed after the reward"
                                                        : "closed without the reward");
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const AdInfo& adInfo, const AdError& /*error*/) {
    std::function<void()> onFailed = std::exchange(_onRewardFailed, nullptr);
    if (onFailed) onFailed();
    LoadRewardedAd();
    Publisher().RewardVideoShowFail(_rvPlacement.value_or(""), adInfo.NetworkName,
                                    AdErrorType::Undefined);
    Outcome(_rvPlacement, "failed to display");
}

void AdManager::OnRewardedAdReceivedRewardEvent(const AdInfo& /*adInfo*/) {
    // A paid reward sets half the pause: at 100 with a timer of 30, interstitials are held back up
    // to 115. This replaces the earlier limit, whether that was sooner or later.
    _nextInterAdTime =
        GameTime() + static_cast<float>(ConfigManager::Configs.interstitialTimer) * 0.5f;
    // Taken out before the call: the callback may ask for another video, whose callbacks and
    // placement must survive this one's clean-up and report.
    std::function<void()> onReward = std::exchange(_onRewardReceived, nullptr);
    // Once the reward is paid, a display failure reported afterwards must not run the failure
    // callback for the same request.
    _onRewardFailed = nullptr;
    const std::string placement = _rvPlacement.value_or("");
    // Recorded ahead of the callback, so that a request made inside it leaves its own outcome as
    // the latest.
    Outcome(_rvPlacement, "reward paid");
    if (onReward) onReward();
    PlayerData& data = PersistentData::PlayerData();
    // The count stops at MAX_COUNTER, and the same capped value goes to the analytics. Saving
    // after the callback lets one save take in both the count and what the callback changed in the
    // player data.
    data.RewardedWatched = std::min(data.RewardedWatched + 1, PersistentData::MAX_COUNTER);
    PersistentData::Save();
    Analytics::LogRewardedWatchedUA(data.RewardedWatched);
    Publisher().RewardVideoCollect(placement);
}

// Banner revenue is an event of the network itself, not of an AdEvents group like the full-screen
// formats. The banner must be created before ShowBanner can ask for it.
void AdManager::InitializeBannerAds() {
    if (!_adEventsSubscribed) {
        Ref<AdManager> self(this);
        Network().BannerRevenuePaid.Add([self](const AdInfo& info) {
            if (AdManager* manager = self.Get()) manager->OnAdRevenuePaidEvent(info.AdUnitId, info);
        });
    }
    LoadBannerAds();
    if (SDKSettings::Settings.ShowBannerOnStart) ShowBanner();
}

void AdManager::LoadBannerAds() {
    AdNetwork& network = Network();
    const std::string& unit = SDKSettings::BannerAdUnitId();
    network.CreateBanner(unit, BannerPosition::BottomCenter);
    // The parameter travels as text: an adaptiveBanner of 1 gives "True" and every other value
    // "False".
    network.SetBannerExtraParameter(unit, "adaptive_banner",
                                    ConfigManager::Configs.adaptiveBanner == 1 ? "True" : "False");
    network.SetBannerBackgroundColor(unit, ColorRGBA{1, 1, 1, 1});
}

// The flag makes repeated calls one show and one report. A call refused because the dialog is open
// is not remembered; the dialog's closing event calls this again.
void AdManager::ShowBanner() {
    if (isGDPRActive() || _bannerShowing) return;
    _bannerShowing = true;
    Network().ShowBanner(SDKSettings::BannerAdUnitId());
    Publisher().BannerShow(BANNER_PLACEMENT, UNKNOWN_NETWORK);
}

// Has no consent check, because it is the handler for the dialog opening. The flag is cleared so
// that the next ShowBanner gets through, and it is not tested first, so a hide is reported even
// when no banner was showing.
void AdManager::HideBanner() {
    _bannerShowing = false;
    Network().HideBanner(SDKSettings::BannerAdUnitId());
    Publisher().BannerHide(BANNER_PLACEMENT, "");
    LoadBannerAds();
}

// The dialog, the consent service's own banner and the block each suffice to keep the promotion
// away. HideCrossPromo tests none of them, so it works while blocked.
void AdManager::ShowCrossPromo() {
    if (isGDPRActive() || Services::Get<TavrinGDPR>().FixItBannerActive() || _crossPromoBlocked)
        return;
    CrossPromoUI::Show();
}

void AdManager::HideCrossPromo() {
    CrossPromoUI::Hide();
}

void AdManager::ToggleCrossPromoBlock(bool blocked) {
    _crossPromoBlocked = blocked;
}

// Sends one paid impression to two services. The revenue is passed on unconverted and labelled as
// US dollars, so 0.01 leaves as 0.01 USD. An impression paid before analytics is ready reaches
// attribution only and is not kept for later.
void AdManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    AdRevenueRecord record;
    record.Source = "applovin_max_sdk";
    record.Revenue = adInfo.Revenue;
    record.Currency = "USD";
    record.Network = adInfo.NetworkName;
    record.AdUnit = adUnitId;
    record.Placement = adInfo.Placement;
    Services::Get<AttributionService>().TrackAdRevenue(record);

    // Attribution takes revenue at any time; the analytics service only once it is ready.
    if (!Analytics::FirebaseInitialized) return;
    Services::Get<AnalyticsService>().LogEvent("ad_impression",
                                               {{"ad_platform", std::string("MAX")},
                                                {"ad_source", adInfo.NetworkName},
                                                {"ad_unit_name", adUnitId},
                                                {"ad_format", adInfo.Format},
                                                {"value", adInfo.Revenue},
                                                {"currency", std::string("USD")}});
}

} // namespace clawline
