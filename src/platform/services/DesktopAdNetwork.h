#pragma once

#include "platform/services/AdNetwork.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace clawline {

/// Stands in for the ad mediation service on the desktop: initialises and loads after a short
/// delay (or fails to fill, when told to), and plays a full-screen ad as a timed, invisible
/// stand-in that pays its reward and revenue and then closes. Every answer comes on a later
/// frame, as a phone SDK's does.
class DesktopAdNetwork final : public AdNetwork {
public:
    /// Seconds of real time; the defaults mimic a quick network.
    float InitDelay = 0.3f;
    float LoadDelay = 0.5f;
    /// How long a full-screen ad stays up before it closes itself.
    float AdSeconds = 3.0f;
    /// Every load fails for want of an ad, to exercise the game's retries.
    bool FailLoads = false;
    /// What each impression pays, in US dollars.
    double RevenuePerAd = 0.01;

    void SetSdkKey(std::string_view key) override;
    void SetExtraParameter(std::string_view key, std::string_view value) override;
    void Initialize() override;
    void Load(FullscreenAd format, std::string_view adUnitId) override;
    bool IsReady(FullscreenAd format, std::string_view adUnitId) const override;
    void Show(FullscreenAd format, std::string_view adUnitId, std::string_view placement) override;
    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                 std::string_view value) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, ColorRGBA color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;
    void ShowCrossPromo(float x, float y, float width, float height, float rotation) override;
    void HideCrossPromo() override;
    void ShowMediationDebugger() override;

private:
    AdInfo Info(std::string_view format, std::string_view adUnitId,
                std::string_view placement) const;

    bool _initialized = false;
    std::set<std::pair<FullscreenAd, std::string>, std::less<>> _ready;
    /// Answers on their way check it, so they never reach a destroyed network.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
