#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/scene/Event.h"

#include <array>
#include <string>
#include <string_view>

namespace clawline {

/// The full-screen ad units of the mediation service.
enum class FullscreenAd { Interstitial = 0, Rewarded = 1, AppOpen = 2 };
std::string_view ToString(FullscreenAd format);

enum class BannerPosition { BottomCenter };

/// The consent dialog state the mediation service found while it initialised.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
std::string_view ToString(ConsentDialogState state);

/// What the mediation service hands over once it has initialised.
struct AdNetworkConfiguration {
    ConsentDialogState ConsentDialog = ConsentDialogState::Unknown;
};

/// The service's record of one ad, handed to every ad event.
struct AdInfo {
    std::string AdUnitId;
    /// The service's name of the ad's format, as revenue reports carry it.
    std::string Format;
    std::string NetworkName;
    std::string Placement;
    /// US dollars.
    double Revenue = 0;
};

struct AdError {
    int Code = 0;
    std::string Message;
};

/// The events of one full-screen ad unit, raised on the main thread on a later frame than the
/// call that caused them.
struct AdEvents {
    Event<const AdInfo&> Loaded;
    Event<const std::string& /*adUnitId*/, const AdError&> LoadFailed;
    Event<const AdInfo&> Displayed;
    Event<const AdInfo&> Clicked;
    /// The ad is closed.
    Event<const AdInfo&> Hidden;
    Event<const AdInfo&, const AdError&> DisplayFailed;
    Event<const AdInfo&> RevenuePaid;
    /// Rewarded videos only: the player has earned the reward.
    Event<const AdInfo&> RewardReceived;
};

/// The ad mediation service: interstitial, rewarded, banner and app-open units, the
/// cross-promotion block and the mediation debugger. Nothing loads before Initialize has been
/// answered through Initialized.
class AdNetwork {
public:
    static constexpr std::string_view SERVICE_NAME = "ad network";

    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(std::string_view key) = 0;
    /// A key and value the service sends with every request.
    virtual void SetExtraParameter(std::string_view key, std::string_view value) = 0;
    /// Whether the player agreed to personalised ads; until told so, the service serves only
    /// ads that are not personalised.
    virtual void SetHasUserConsent(bool consent) = 0;
    /// Asynchronous; Initialized follows on a later frame, and may follow again later.
    virtual void Initialize() = 0;

    virtual void Load(FullscreenAd format, std::string_view adUnitId) = 0;
    virtual bool IsReady(FullscreenAd format, std::string_view adUnitId) const = 0;
    /// Shows a loaded ad; app-open ads take no placement. An ad that is not ready answers
    /// DisplayFailed.
    virtual void Show(FullscreenAd format, std::string_view adUnitId,
                      std::string_view placement) = 0;

    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key,
                                         std::string_view value) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, ColorRGBA color) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;

    /// Readies the cross-promotion module; callers ask for it before every show and hide.
    virtual void InitializeCrossPromo() = 0;
    /// The cross-promotion block at a place given in percentages of the screen: x and y of its
    /// top-left corner from the screen's top-left, width and height in shares of the shorter
    /// screen side, and a rotation in degrees, clockwise as the screen shows it. Repeated shows
    /// and hides are harmless.
    virtual void ShowCrossPromo(float x, float y, float width, float height, float rotation) = 0;
    virtual void HideCrossPromo() = 0;
    /// The service's own screen for checking its ad networks.
    virtual void ShowMediationDebugger() = 0;

    Event<const AdNetworkConfiguration&> Initialized;
    AdEvents& Events(FullscreenAd format) { return _events[static_cast<std::size_t>(format)]; }
    Event<const AdInfo&> BannerRevenuePaid;

private:
    std::array<AdEvents, 3> _events;
};

} // namespace clawline
