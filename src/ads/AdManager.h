#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/Singleton.h"

#include <functional>
#include <string>

namespace clawline {

// Stand-in until the ad manager lands: requests go straight to the ad network, which shows an
// ad only when one is ready; pacing, loading and reporting come with the real manager. Nothing
// loads ads yet, so in the program no ad is ever ready and no callback is ever called. The one
// ad manager is made on first use on a node that survives scene loads.
class AdManager final : public Singleton<AdManager, SingletonLifetime::SurvivesLoads> {
public:
    /// Raised once the ad mediation service is initialised and the consent status passed on;
    /// the attribution service starts on it. Nothing raises it before the real manager lands.
    static inline Event<> OnMaxInitialized;

    /// Each request replaces the callbacks of the one before, shown or not.
    void ShowInterstitial(const std::string& placement, std::function<void()> onInterstitialShow,
                          std::function<void()> onInterstitialClose);
    void ShowRewardedAd(const std::string& placement, std::function<void()> onRewardReceived,
                        std::function<void()> onRewardFailed);

protected:
    void OnCreate() override;

private:
    /// Calls the callback once and forgets it.
    static void InvokeOnce(std::function<void()>& callback);

    std::function<void()> _onInterstitialShow;
    std::function<void()> _onInterstitialClose;
    std::function<void()> _onRewardReceived;
    std::function<void()> _onRewardFailed;
};

} // namespace clawline
