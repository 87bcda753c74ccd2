#pragma once

#include "platform/core/RandomStream.h"
#include "platform/scene/Ref.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/SimulatedAdSettings.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace clawline {

class DesktopAdScreen;
class DesktopBannerView;
class DesktopCrossPromoView;
struct HouseAd;

/// The ad mediation service on the desktop: a simulated network that behaves like the real one.
/// Loads answer after the latency, filled or not by the fill rate; a ready ad may still fail to
/// display; a full-screen ad is a real screen (DesktopAdScreen) that stops the game, pays its
/// revenue when it is displayed and, for a rewarded video watched to the end, its reward; the
/// banner is a real strip (DesktopBannerView) that refreshes, each ad a new impression. Every
/// chance is drawn from a stream seeded from the game's seed when the network initialises, and
/// every clock is the engine's real time, so a run replays. Every answer comes on a later
/// frame, through the service dispatcher, as a phone SDK's does.
///
/// Ad unit identifiers and the SDK key are the publisher's: they go to no log line.
class DesktopAdNetwork final : public AdNetwork {
public:
    /// The network name every ad reports.
    static constexpr std::string_view NETWORK_NAME = "desktop";

    explicit DesktopAdNetwork(SimulatedAdSettings settings = SimulatedAdSettings());

    SimulatedAdSettings Settings;
    /// Nobody is there to close an ad (headless): each closes itself once its time is up.
    bool AdsCloseByThemselves = false;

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

    bool IsInitialized() const { return _initialized; }
    bool HasUserConsent() const { return _consent; }
    /// Whether any unit of the format has an ad ready.
    bool AnyReady(FullscreenAd format) const;
    /// The full-screen ad on screen, if any.
    std::optional<FullscreenAd> Showing() const;
    /// The full-screen ad's screen; null before the first ad.
    DesktopAdScreen* Screen() const;
    DesktopBannerView* Banner() const;
    bool BannerShowing() const;
    /// The cross-promotion block; null until the module was first initialised.
    DesktopCrossPromoView* CrossPromo() const;
    /// As if the player watched the ad on screen to the end and closed it; false without one.
    bool CompleteShowingAd();
    /// As if the player closed the ad on screen now; false without one.
    bool CloseShowingAd();

private:
    AdInfo Info(FullscreenAd format, std::string_view adUnitId, std::string_view placement) const;
    bool Draw(float chance);
    const HouseAd& DrawHouseAd();
    DesktopAdScreen& MadeScreen();
    DesktopBannerView& MadeBanner();
    DesktopCrossPromoView& MadeCrossPromo();
    void LoadBannerAd();

    bool _initialized = false;
    bool _consent = false;
    RandomStream _stream;
    std::set<std::pair<FullscreenAd, std::string>, std::less<>> _ready;
    Ref<DesktopAdScreen> _screen;
    Ref<DesktopBannerView> _banner;
    Ref<DesktopCrossPromoView> _crossPromo;
    /// The block shows the house ads in turn rather than drawing one, so showing it leaves the
    /// network's stream, and every later ad, as it was.
    std::size_t _crossPromoAds = 0;
    std::string _bannerUnit;
    bool _bannerCreated = false;
    /// Counts banner shows and hides, so the refresh of a banner hidden since stops.
    int _bannerRun = 0;
    /// Answers on their way check it, so they never reach a destroyed network.
    std::shared_ptr<int> _lifetime = std::make_shared<int>();
};

} // namespace clawline
