#pragma once

#include "platform/scene/Event.h"

#include <memory>
#include <string>

namespace clawline {

struct AdError;
struct AdInfo;

/// Talks to the ad mediation service about the app-open unit: keeps one ad loaded, shows it
/// when asked and says when one has loaded. A plain object, one per app, made on first use; it
/// outlives every scene.
class AppOpenAdManager final {
public:
    /// Raised each time an app-open ad has loaded.
    Event<> OnAppOpenAdLoaded;
    /// An app-open ad is on screen: set when it is displayed, cleared when it is closed.
    bool isShowingAd = false;

    static AppOpenAdManager& Instance();
    /// Forgets the one instance (tests begin each case without one).
    static void ResetForTesting();

    /// Subscribes to the app-open events and starts the first load. The events are subscribed
    /// to once, however often it is called: a second subscription would answer every failed
    /// load with two loads, and those with four.
    void InitializeAppOpenAds();
    /// Shows the loaded ad, or starts a load when none is ready.
    void ShowAdIfAvailable();
    /// The mediation service has an app-open ad ready for the app-open unit.
    bool IsAdAvailable() const;
    /// Loads the app-open unit unless an ad is already ready.
    void LoadAd();

private:
    void OnAdLoaded(const AdInfo& adInfo);
    void OnAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnAdDisplayed(const AdInfo& adInfo);
    void OnAdHidden(const AdInfo& adInfo);
    void OnAdDisplayFailed(const AdInfo& adInfo, const AdError& error);
    /// Wraps a handler so that it never reaches an instance that is gone.
    template <typename... Args> auto Handler(void (AppOpenAdManager::*handler)(Args...));

    static inline std::shared_ptr<AppOpenAdManager> instance;
    bool _subscribed = false;
};

} // namespace clawline
