/*
 * Keeps an app-open ad loaded by answering the mediation network's events: a failed load, a closed
 * ad and a failed display all lead back to LoadAd, which does nothing while an ad is ready.
 * InitializeAppOpenAds has to run first, since it subscribes the handlers that drive this cycle.
 * Showing is a separate request, and isShowingAd follows the network's events, not the request.
 * Revenue goes to AdManager for reporting.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdManager.h"
#include "ads/SDKSettings.h"
#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Services.h"

#include <fmt/format.h>

namespace clawline {

namespace {

AdNetwork& Network() {
    return Services::Get<AdNetwork>();
}

AdEvents& AppOpenEvents() {
    return Network().Events(FullscreenAd::AppOpen);
}

} // namespace

template <typename... Args>
auto AppOpenAdManager::Handler(void (AppOpenAdManager::*handler)(Args...)) {
    // The network may outlive the one instance (tests drop it between cases), so its events
    // hold the instance weakly.
    std::weak_ptr<AppOpenAdManager> self = instance;
    // The lock holds a shared reference for the length of the call, so the instance stays alive
    // even if the handler leads to a reset. The weak pointer is taken from the static instance,
    // which therefore must be set before a handler is wrapped.
    return [self, handler](Args... args) {
        if (std::shared_ptr<AppOpenAdManager> manager = self.lock())
            (manager.get()->*handler)(args...);
    };
}

// The reference stays valid until ResetForTesting drops the instance; the next call then makes a
// new one that has not subscribed yet.
AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!instance) instance = std::make_shared<AppOpenAdManager>();
    return *instance;
}

void AppOpenAdManager::ResetForTesting() {
    instance.reset();
}

void AppOpenAdManager::InitializeAppOpenAds() {
    Log::Info("[APP OPEN AD] Initializing");
    if (!_subscribed) {
        _subscribed = true;
        AdEvents& events = AppOpenEvents();
        events.Loaded.Add(Handler(&AppOpenAdManager::OnAdLoaded));
        events.LoadFailed.Add(Handler(&AppOpenAdManager::OnAdLoadFailed));
        events.Displayed.Add(Handler(&AppOpenAdManager::OnAdDisplayed));
        events.Hidden.Add(Handler(&AppOpenAdManager::OnAdHidden));
        events.DisplayFailed.Add(Handler(&AppOpenAdManager::OnAdDisplayFailed));
        // App-open revenue is reported like every other ad's.
        Ref<AdManager> adManager(&AdManager::Instance());
        events.RevenuePaid.Add([adManager](const AdInfo& info) {
            if (AdManager* manager = adManager.Get())
                manager->OnAdRevenuePaidEvent(info.AdUnitId, info);
        });
    }
    LoadAd();
}

// Starting a load here does not show the ad once it arrives; a caller that wants that listens to
// OnAppOpenAdLoaded and asks again.
void AppOpenAdManager::ShowAdIfAvailable() {
    if (isShowingAd) {
        Log::Info("[APP OPEN AD] already showing");
        return;
    }
    if (IsAdAvailable()) {
        Log::Info("[APP OPEN AD] Showing");
        Network().Show(FullscreenAd::AppOpen, SDKSettings::AppOpenAdUnitId(), "");
        return;
    }
    LoadAd();
    Log::Info("[APP OPEN AD] Show not available");
}

bool AppOpenAdManager::IsAdAvailable() const {
    return Network().IsReady(FullscreenAd::AppOpen, SDKSettings::AppOpenAdUnitId());
}

void AppOpenAdManager::LoadAd() {
    if (IsAdAvailable()) return;
    Log::Info("[APP OPEN AD] Loading");
    Network().Load(FullscreenAd::AppOpen, SDKSettings::AppOpenAdUnitId());
}

void AppOpenAdManager::OnAdLoaded(const AdInfo&) {
    Log::Info("[APP OPEN AD] Loaded");
    if (OnAppOpenAdLoaded.HasSubscribers()) OnAppOpenAdLoaded.Invoke();
}

// Unlike AdManager's retries, this one has no growing wait and no count.
void AppOpenAdManager::OnAdLoadFailed(const std::string&, const AdError&) {
    // The service answers on a later frame, so this is one new attempt a frame at most, never
    // a recursion.
    LoadAd();
}

void AppOpenAdManager::OnAdDisplayed(const AdInfo&) {
    isShowingAd = true;
    Log::Info("[APP OPEN AD] Shown");
}

void AppOpenAdManager::OnAdHidden(const AdInfo&) {
    Log::Info("[APP OPEN AD] closed");
    isShowingAd = false;
    LoadAd();
}

// isShowingAd needs no clearing here, because it is set by the displayed event and not by the
// request.
void AppOpenAdManager::OnAdDisplayFailed(const AdInfo&, const AdError& error) {
    Log::Info(fmt::format("[APP OPEN AD] Failed to present the ad (reason: {})", error.Message));
    LoadAd();
}

} // namespace clawline
