#pragma once

#include "platform/services/AdNetwork.h"
#include "platform/services/CallRecorder.h"

namespace clawline {

/// Records every call; no ad is ready until a test says so, and no event is raised unless a
/// test raises it.
class NullAdNetwork final : public AdNetwork {
public:
    using Interface = AdNetwork;

    mutable CallRecorder Calls;

    /// Whether every unit of the format reports an ad ready.
    void SetReady(FullscreenAd format, bool ready) {
        _ready[static_cast<std::size_t>(format)] = ready;
    }

    void SetSdkKey(std::string_view key) override;
    void SetExtraParameter(std::string_view key, std::string_view value) override;
    void SetHasUserConsent(bool consent) override;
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
    void InitializeCrossPromo() override;
    void ShowCrossPromo(float x, float y, float width, float height, float rotation) override;
    void HideCrossPromo() override;
    void ShowMediationDebugger() override;

private:
    std::array<bool, 3> _ready{};
};

} // namespace clawline
