#pragma once

#include "platform/scene/Singleton.h"

#include <functional>
#include <string>

namespace clawline {

// Stand-in until the ad manager lands: no ad is ever ready, so no callback is ever called. The
// one ad manager is made on first use on a node that survives scene loads.
class AdManager final : public Singleton<AdManager, SingletonLifetime::SurvivesLoads> {
public:
    void ShowInterstitial(const std::string& /*placement*/,
                          std::function<void()> /*onInterstitialShow*/,
                          std::function<void()> /*onInterstitialClose*/) {}
    void ShowRewardedAd(const std::string& /*placement*/,
                        std::function<void()> /*onRewardReceived*/,
                        std::function<void()> /*onRewardFailed*/) {}
};

} // namespace clawline
