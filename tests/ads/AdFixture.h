#pragma once

#include "ads/AdManager.h"
#include "game/GameFixture.h"
#include "platform/core/Vec2.h"
#include "platform/services/AdNetwork.h"

#include <string>
#include <vector>

namespace clawline {
class CrossPromoUI;
class NullAdNetwork;
class NullAttributionService;
class NullTavrinGDPR;
} // namespace clawline

namespace clawline::test {

/// The ad manager over the recording null back ends, with ad units of its own and a player
/// record past the interstitials' start level.
class AdFixture : public GameFixture {
public:
    static constexpr const char* INTERSTITIAL_UNIT = "inter-unit";
    static constexpr const char* REWARDED_UNIT = "rv-unit";
    static constexpr const char* BANNER_UNIT = "banner-unit";

    AdFixture();
    ~AdFixture() override;

    NullAdNetwork& Ads();
    NullTavrinGDPR& Consent();
    NullAttributionService& Attribution();
    AdEvents& Interstitial() { return Events(FullscreenAd::Interstitial); }
    AdEvents& Rewarded() { return Events(FullscreenAd::Rewarded); }
    AdEvents& Events(FullscreenAd format);

    /// The manager made as after the first scene, and the service's answer that it is
    /// initialised.
    AdManager& Initialised(ConsentDialogState consent = ConsentDialogState::DoesNotApply);
    /// Sets the game clock, as if that much game time had passed.
    void SetGameTime(double seconds);
    /// The calls of one operation the network was asked, in order.
    std::vector<std::string> Asked(const char* operation);
    /// The player record as the next process would read it.
    PlayerData Saved();
    /// A cross-promotion rectangle on a canvas of screen pixels, past its first frame (hidden),
    /// its centre and size in pixels; the network's calls so far are cleared.
    CrossPromoUI& PlaceCrossPromo(Vec2 centre = {270, 1650}, Vec2 size = {540, 540});
};

} // namespace clawline::test
