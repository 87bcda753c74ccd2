#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

#include <functional>
#include <string>

namespace clawline {

// Stand-in until the ad manager lands: no ad is ever ready, so no callback is ever called.
class AdManager final : public Component {
public:
    /// The one ad manager, made on first use on a node that survives scene loads.
    static AdManager& Instance() {
        if (AdManager* cached = _instance.Get()) return *cached;
        SceneNode& node = Engine::Current().GetScene().CreateNode("AdManager");
        node.MarkSurviveLoad();
        AdManager& made = node.AddComponent<AdManager>();
        _instance = &made;
        return made;
    }

    void ShowInterstitial(const std::string& /*placement*/,
                          std::function<void()> /*onInterstitialShow*/,
                          std::function<void()> /*onInterstitialClose*/) {}
    void ShowRewardedAd(const std::string& /*placement*/,
                        std::function<void()> /*onRewardReceived*/,
                        std::function<void()> /*onRewardFailed*/) {}

private:
    static inline Ref<AdManager> _instance;
};

} // namespace clawline
