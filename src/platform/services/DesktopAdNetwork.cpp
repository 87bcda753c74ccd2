#include "platform/services/DesktopAdNetwork.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

namespace {
constexpr std::string_view NETWORK_NAME = "desktop";
} // namespace

AdInfo DesktopAdNetwork::Info(std::string_view format, std::string_view adUnitId,
                              std::string_view placement) const {
    return AdInfo{std::string(adUnitId), std::string(format), std::string(NETWORK_NAME),
                  std::string(placement), RevenuePerAd};
}

void DesktopAdNetwork::SetSdkKey(std::string_view key) {
    Log::Debug(fmt::format("[Ads] SDK key set ({} characters)", key.size()));
}

void DesktopAdNetwork::SetExtraParameter(std::string_view key, std::string_view value) {
    Log::Debug(fmt::format("[Ads] extra parameter {} = {}", key, value));
}

void DesktopAdNetwork::Initialize() {
    Log::Info("[Ads] initialising");
    ServiceDispatcher::Post(InitDelay, _lifetime, [this] {
        _initialized = true;
        Log::Info("[Ads] initialised");
        // No consent dialog applies on the desktop.
        Initialized.Invoke(AdNetworkConfiguration{ConsentDialogState::DoesNotApply});
    });
}

void DesktopAdNetwork::Load(FullscreenAd format, std::string_view adUnitId) {
    std::string unit(adUnitId);
    if (!_initialized) {
        ServiceDispatcher::Post(0, _lifetime, [this, format, unit] {
            Events(format).LoadFailed.Invoke(unit,
                                             AdError{-1, "the ad network is not initialised"});
        });
        return;
    }
    Log::Debug(fmt::format("[Ads] loading {} {}", ToString(format), unit));
    ServiceDispatcher::Post(LoadDelay, _lifetime, [this, format, unit] {
        if (FailLoads) {
            Events(format).LoadFailed.Invoke(unit, AdError{204, "no fill"});
            return;
        }
        _ready.emplace(format, unit);
        Events(format).Loaded.Invoke(Info(ToString(format), unit, {}));
    });
}

bool DesktopAdNetwork::IsReady(FullscreenAd format, std::string_view adUnitId) const {
    return _ready.contains(std::pair<FullscreenAd, std::string>(format, adUnitId));
}

void DesktopAdNetwork::Show(FullscreenAd format, std::string_view adUnitId,
                            std::string_view placement) {
    AdInfo info = Info(ToString(format), adUnitId, placement);
    auto ready = _ready.find(std::pair<FullscreenAd, std::string>(format, adUnitId));
    if (ready == _ready.end()) {
        ServiceDispatcher::Post(0, _lifetime, [this, format, info] {
            Events(format).DisplayFailed.Invoke(info, AdError{-1, "no ad is ready"});
        });
        return;
    }
    _ready.erase(ready);
    Log::Info(fmt::format("[Ads] showing a {} ad at \"{}\"", ToString(format), placement));
    ServiceDispatcher::Post(0, _lifetime, [this, format, info] {
        Events(format).Displayed.Invoke(info);
        Events(format).RevenuePaid.Invoke(info);
    });
    ServiceDispatcher::Post(AdSeconds, _lifetime, [this, format, info] {
        if (format == FullscreenAd::Rewarded) Events(format).RewardReceived.Invoke(info);
        Log::Info(fmt::format("[Ads] {} ad closed", ToString(format)));
        Events(format).Hidden.Invoke(info);
    });
}

void DesktopAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition /*position*/) {
    Log::Debug(fmt::format("[Ads] banner {} created at the bottom centre", adUnitId));
}

void DesktopAdNetwork::SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                               std::string_view value) {
    Log::Debug(fmt::format("[Ads] banner {} parameter {} = {}", adUnitId, key, value));
}

void DesktopAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, ColorRGBA color) {
    Log::Debug(fmt::format("[Ads] banner {} background ({}, {}, {}, {})", adUnitId, color.r,
                           color.g, color.b, color.a));
}

void DesktopAdNetwork::ShowBanner(std::string_view adUnitId) {
    Log::Info(fmt::format("[Ads] banner {} shown", adUnitId));
    AdInfo info = Info("Banner", adUnitId, "BottomCenter");
    ServiceDispatcher::Post(0, _lifetime, [this, info] { BannerRevenuePaid.Invoke(info); });
}

void DesktopAdNetwork::HideBanner(std::string_view adUnitId) {
    Log::Info(fmt::format("[Ads] banner {} hidden", adUnitId));
}

void DesktopAdNetwork::ShowCrossPromo(float x, float y, float width, float height, float rotation) {
    Log::Debug(fmt::format("[Ads] cross promotion shown at {}%, {}% size {}% x {}%, {} degrees", x,
                           y, width, height, rotation));
}

void DesktopAdNetwork::HideCrossPromo() {
    Log::Debug("[Ads] cross promotion hidden");
}

void DesktopAdNetwork::ShowMediationDebugger() {
    Log::Info("[Ads] the mediation debugger has no ad networks to show on the desktop");
}

} // namespace clawline
