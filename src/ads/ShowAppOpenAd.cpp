#include "ads/ShowAppOpenAd.h"

#include "ads/AppOpenAdManager.h"
#include "economy/ConfigManager.h"
#include "game/LoadingSceneController.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"
#include "platform/services/TavrinGDPR.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Time.h"

#include <fmt/format.h>

namespace clawline {

namespace {

/// The remote flag's entry in the preference store, as the remote configuration caches it.
const std::string APP_OPEN_ADS_CACHE = ConfigManager::CacheKey("appOpenAds");

/// An action of the component for an event of a service: the services outlive the component,
/// so the event reaches it through a handle that empties.
auto Guarded(ShowAppOpenAd& component, void (ShowAppOpenAd::*act)()) {
    return [self = Ref<ShowAppOpenAd>(component), act](const auto&...) {
        if (ShowAppOpenAd* live = self.Get()) (live->*act)();
    };
}

} // namespace

void ShowAppOpenAd::OnCreate() {
    // The remote configuration of this run comes later, with the ad service; the flag an
    // earlier run received is what decides this start.
    if (Preferences::HasKey(APP_OPEN_ADS_CACHE)) {
        ConfigManager::Configs.appOpenAds =
            Preferences::GetInt(APP_OPEN_ADS_CACHE, ConfigManager::Configs.appOpenAds);
        Log::Info(
            fmt::format("[APP OPEN AD] cached AB value: {}", ConfigManager::Configs.appOpenAds));
    }
    _foregroundOpenTime = Time::RealTimeSinceStart() + _foregroundDelay;

    TavrinGDPR& consent = Services::Get<TavrinGDPR>();
    consent.OnOpen.Add(Guarded(*this, &ShowAppOpenAd::OnGDPROpened));
    consent.OnClosed.Add(Guarded(*this, &ShowAppOpenAd::OnGDPRClosed));
}

void ShowAppOpenAd::OnFirstFrame() {
    if (ConfigManager::Configs.appOpenAds == 0) {
        Log::Info("[APP OPEN AD] AB Disabled");
        return;
    }
    const int launchCount = PersistentData::PlayerData().LaunchCount;
    Log::Info(fmt::format("[APP OPEN AD] Launch count: {}", launchCount));
    // The first launch belongs to the game.
    if (launchCount <= 1) return;

    AdNetwork& network = Services::Get<AdNetwork>();
    for (FullscreenAd format : {FullscreenAd::Rewarded, FullscreenAd::Interstitial}) {
        network.Events(format).Displayed.Add(Guarded(*this, &ShowAppOpenAd::OnAdDisplay));
        network.Events(format).Hidden.Add(Guarded(*this, &ShowAppOpenAd::OnAdHidden));
    }
    AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
    _appOpenAdLoaded =
        appOpen.OnAppOpenAdLoaded.Add(Guarded(*this, &ShowAppOpenAd::OnAppOpenAdLoaded));
    if (LoadingSceneController* controller = _loadingSceneController.Get())
        controller->OnLoadComplete.Add(Guarded(*this, &ShowAppOpenAd::OnLoadComplete));
    _foregroundOpenTime = Time::RealTimeSinceStart() + _foregroundDelay;
    appOpen.InitializeAppOpenAds();
}

void ShowAppOpenAd::OnDisable() {
    UnsubscribeAppOpenAdLoaded();
}

void ShowAppOpenAd::UnsubscribeAppOpenAdLoaded() {
    if (!_appOpenAdLoaded) return;
    AppOpenAdManager::Instance().OnAppOpenAdLoaded.Remove(_appOpenAdLoaded);
    _appOpenAdLoaded = {};
}

void ShowAppOpenAd::OnAppOpenAdLoaded() {
    // Only an ad that arrives while the loading scene is still up is shown at once.
    UnsubscribeAppOpenAdLoaded();
    if (LoadingSceneController* controller = _loadingSceneController.Get())
        controller->AdLoaded = true;
    ShowAd();
}

void ShowAppOpenAd::OnLoadComplete() {
    Log::Info("[APP OPEN AD] Scene loading completed");
    UnsubscribeAppOpenAdLoaded();
    _loadingSceneController = {};
}

void ShowAppOpenAd::ShowAd() {
    if (_blocked) {
        Log::Info("[APP OPEN AD] not showing - is blocked");
        return;
    }
    AppOpenAdManager::Instance().ShowAdIfAvailable();
}

void ShowAppOpenAd::OnFocusChanged(bool focused) {
    Log::Info("[APP OPEN AD] CHECK");
    if (!focused) return;
    // Focus-triggered ads begin once loading has completed.
    if (_loadingSceneController.Get()) return;
    const double now = Time::RealTimeSinceStart();
    if (now < _foregroundOpenTime) {
        Log::Info(fmt::format("[APP OPEN AD] Foreground not time yet: {}s left",
                              static_cast<float>(_foregroundOpenTime - now)));
        return;
    }
    ShowAd();
    // The attempt counts whether or not an ad was shown.
    _foregroundOpenTime = now + _foregroundDelay;
}

} // namespace clawline
