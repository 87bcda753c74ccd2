/*
 * Plays the part of an ad network by drawing outcomes from one random stream and posting the
 * answers through ServiceDispatcher. Initialize seeds the stream and later opens the way for Load,
 * which puts a filled format and unit into _ready; Show takes that entry out again and opens the
 * one shared screen, whose callbacks are turned into the format's events. The banner runs its own
 * loop of load, wait and reload, tied to _bannerRun. Posted work carries _lifetime, and the views
 * are made in the scene the first time they are needed.
 */
#include "platform/services/DesktopAdNetwork.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/services/DesktopAdScreen.h"
#include "platform/services/DesktopBannerView.h"
#include "platform/services/DesktopCrossPromoView.h"
#include "platform/services/HouseAd.h"
#include "platform/services/ServiceDispatcher.h"

namespace clawline {

namespace {

/// Keeps the network's stream apart from the game's, which starts from the same seed.
constexpr std::uint64_t STREAM_SALT = 0xad5'0f'c1a3ULL;
constexpr std::string_view BANNER_FORMAT = "Banner";
constexpr std::string_view BANNER_PLACEMENT = "BottomCenter";

} // namespace

DesktopAdNetwork::DesktopAdNetwork(SimulatedAdSettings settings) : Settings(settings) {}

// Copies the views into strings, so the result can travel in a posted answer after the caller's
// text is gone. Each ad reports the same Settings.Revenue.
AdInfo DesktopAdNetwork::Info(FullscreenAd format, std::string_view adUnitId,
                              std::string_view placement) const {
    return AdInfo{std::string(adUnitId), std::string(ToString(format)), std::string(NETWORK_NAME),
                  std::string(placement), Settings.Revenue};
}

bool DesktopAdNetwork::Draw(float chance) {
    // Always one draw, whatever the chance, so changing one setting shifts no other draw.
    float value = _stream.Value();
    // With a chance of 0.25 a value of 0.1 passes and 0.25 does not; a chance of 1 or more passes
    // whatever was drawn.
    return chance >= 1.0f || value < chance;
}

const HouseAd& DesktopAdNetwork::DrawHouseAd() {
    const std::vector<HouseAd>& ads = HouseAd::Catalogue();
    // Needs a catalogue with at least one ad, since the drawn number is used as an index
    // unchecked.
    return ads[static_cast<std::size_t>(_stream.Range(0, static_cast<int>(ads.size())))];
}

DesktopAdScreen* DesktopAdNetwork::Screen() const {
    return _screen.Get();
}

DesktopBannerView* DesktopAdNetwork::Banner() const {
    return _banner.Get();
}

DesktopAdScreen& DesktopAdNetwork::MadeScreen() {
    if (!_screen) _screen = DesktopAdScreen::Make(Engine::Current().GetScene());
    return *_screen;
}

DesktopBannerView& DesktopAdNetwork::MadeBanner() {
    if (!_banner) {
        DesktopBannerView& banner = DesktopBannerView::Make(Engine::Current().GetScene());
        // The view is made in the scene, so a press may come after the network is gone; the weak
        // pointer tells the callback so.
        banner.OnClicked = [this, lifetime = std::weak_ptr<int>(_lifetime)] {
            if (!lifetime.expired()) Log::Info("[Ads] the player pressed the banner");
        };
        _banner = banner;
    }
    return *_banner;
}

void DesktopAdNetwork::SetSdkKey(std::string_view /*key*/) {
    Log::Debug("[Ads] SDK key set");
}

void DesktopAdNetwork::SetExtraParameter(std::string_view key, std::string_view /*value*/) {
    // The value may be the publisher's own; its name is enough to follow the start-up.
    Log::Debugf("[Ads] extra parameter {} set", key);
}

void DesktopAdNetwork::SetHasUserConsent(bool consent) {
    _consent = consent;
    Log::Info(consent ? "[Ads] ads may be personalised" : "[Ads] ads are not personalised");
}

void DesktopAdNetwork::Initialize() {
    Log::Info("[Ads] initialising");
    // Seeded here, after the program has seeded the game (a replay seeds it from its file).
    if (!_initialized) _stream.Reset(Random::Seed() ^ STREAM_SALT);
    // The flag turns true only when this answer arrives, so a Load made during the wait still
    // fails as not initialised.
    ServiceDispatcher::Post(Settings.InitSeconds, _lifetime, [this] {
        _initialized = true;
        Log::Info("[Ads] initialised");
        Initialized.Invoke(AdNetworkConfiguration{Settings.Consent});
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
    Log::Debugf("[Ads] loading an ad ({})", ToString(format));
    // Drawn when the load is asked for, not when it answers, so the order of calls alone decides
    // which draw each load gets.
    bool filled = Draw(Settings.Fill);
    ServiceDispatcher::Post(Settings.Latency, _lifetime, [this, format, unit, filled] {
        if (!filled) {
            Events(format).LoadFailed.Invoke(unit, AdError{204, "no fill"});
            return;
        }
        // A set holds one entry per format and unit: two loads of the same unit both report Loaded
        // but allow only one Show.
        _ready.emplace(format, unit);
        Events(format).Loaded.Invoke(Info(format, unit, {}));
    });
}

bool DesktopAdNetwork::IsReady(FullscreenAd format, std::string_view adUnitId) const {
    return _ready.contains(std::pair<FullscreenAd, std::string>(format, adUnitId));
}

bool DesktopAdNetwork::AnyReady(FullscreenAd format) const {
    for (const auto& [readyFormat, unit] : _ready)
        if (readyFormat == format) return true;
    return false;
}

std::optional<FullscreenAd> DesktopAdNetwork::Showing() const {
    DesktopAdScreen* screen = _screen.Get();
    if (!screen || !screen->IsOpen()) return std::nullopt;
    return screen->Current().Format;
}

// Takes a ready ad through its checks and draws, then opens the screen. Refusals go out as a
// posted DisplayFailed, never from inside this call.
void DesktopAdNetwork::Show(FullscreenAd format, std::string_view adUnitId,
                            std::string_view placement) {
    AdInfo info = Info(format, adUnitId, placement);
    auto fail = [this, format, info](AdError error) {
        ServiceDispatcher::Post(0, _lifetime, [this, format, info, error] {
            Events(format).DisplayFailed.Invoke(info, error);
        });
    };
    // Tests whether there is a format at all, not which one. Coming before the lookup, it leaves
    // the refused ad ready for a later Show.
    if (Showing()) {
        fail(AdError{-23, "another full-screen ad is on screen"});
        return;
    }
    auto ready = _ready.find(std::pair<FullscreenAd, std::string>(format, adUnitId));
    if (ready == _ready.end()) {
        fail(AdError{-1, "no ad is ready"});
        return;
    }
    // Removed before the failure draw, so an ad that fails to display is used up too and the unit
    // has to be loaded again.
    _ready.erase(ready);
    if (Draw(Settings.Fail)) {
        Log::Info(fmt::format("[Ads] a {} ad failed to display", ToString(format)));
        fail(AdError{-4205, "the ad failed to display"});
        return;
    }
    DesktopAdScreen::Showing showing;
    showing.Format = format;
    // The reward is drawn for rewarded ads only; an interstitial skips the draw and has Pays
    // false. Moving this line past DrawHouseAd would change what a replay shows.
    showing.Pays = format == FullscreenAd::Rewarded && Draw(Settings.Reward);
    showing.Ad = DrawHouseAd();
    showing.Seconds =
        format == FullscreenAd::Rewarded ? Settings.RewardedSeconds : Settings.InterstitialSeconds;
    showing.CloseAfter = Settings.CloseAfter;
    // Consent is read at this moment, so a later change shows only from the next ad on.
    showing.Personalised = _consent;

    Log::Info(fmt::format("[Ads] {} ad shown at \"{}\"", ToString(format), placement));
    DesktopAdScreen& screen = MadeScreen();
    screen.ClosesByItself = AdsCloseByThemselves;
    // The screen tells at once; the game hears of it on a later frame, as from a phone's SDK.
    auto later = [this, format, info](void (*raise)(AdEvents&, const AdInfo&)) {
        // The raise function captures nothing and is held as a plain pointer, while format and
        // info are copied, so the callback stays valid after Show returns.
        return [this, format, info, raise] {
            ServiceDispatcher::Post(0, _lifetime,
                                    [this, format, info, raise] { raise(Events(format), info); });
        };
    };
    // The same screen serves each ad, so its callbacks are replaced here, before Open, to report
    // this ad's info and not the previous one's.
    screen.OnRewardEarned = later([](AdEvents& e, const AdInfo& i) { e.RewardReceived.Invoke(i); });
    screen.OnClicked = later([](AdEvents& e, const AdInfo& i) { e.Clicked.Invoke(i); });
    screen.OnClosed = later([](AdEvents& e, const AdInfo& i) {
        Log::Info(fmt::format("[Ads] {} ad closed", i.Format));
        e.Hidden.Invoke(i);
    });
    screen.Open(std::move(showing));
    // Called on the spot, this posts a single answer raising both events, so Displayed is heard
    // before RevenuePaid.
    later([](AdEvents& e, const AdInfo& i) {
        e.Displayed.Invoke(i);
        e.RevenuePaid.Invoke(i);
    })();
}

// The screen's callbacks only post, so the game hears of the reward and the closing after this has
// returned.
bool DesktopAdNetwork::CompleteShowingAd() {
    if (!Showing()) return false;
    _screen->Complete();
    return true;
}

bool DesktopAdNetwork::CloseShowingAd() {
    if (!Showing()) return false;
    _screen->Close();
    return true;
}

// Moves to a new run, which cancels the old banner's answers, and leaves the strip hidden and
// empty so that ShowBanner starts afresh.
void DesktopAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition /*position*/) {
    _bannerUnit = std::string(adUnitId);
    _bannerCreated = true;
    ++_bannerRun;
    DesktopBannerView& banner = MadeBanner();
    banner.Hide();
    banner.SetAd(nullptr);
    Log::Debug("[Ads] banner created at the bottom centre");
}

void DesktopAdNetwork::SetBannerExtraParameter(std::string_view /*adUnitId*/, std::string_view key,
                                               std::string_view value) {
    // The match is exact: "True" turns adaptive on, any other text, "true" included, turns it off.
    if (key == "adaptive_banner") MadeBanner().SetAdaptive(value == "True");
    Log::Debugf("[Ads] banner parameter {} = {}", key, value);
}

void DesktopAdNetwork::SetBannerBackgroundColor(std::string_view /*adUnitId*/, ColorRGBA color) {
    MadeBanner().SetBackground(color);
}

bool DesktopAdNetwork::BannerShowing() const {
    DesktopBannerView* banner = _banner.Get();
    return banner && banner->IsShown();
}

void DesktopAdNetwork::ShowBanner(std::string_view adUnitId) {
    if (!_bannerCreated || adUnitId != _bannerUnit) {
        Log::Warning("[Ads] a banner was asked to show before it was created; nothing shows");
        return;
    }
    // A repeated show must stop here, or it would start a new run and draw another ad early.
    if (BannerShowing()) return;
    MadeBanner().Show();
    Log::Info("[Ads] banner shown");
    // If this makes the run 2, a hide makes it 3 and the next show 4, so an answer still carrying
    // 2 is ignored.
    ++_bannerRun;
    LoadBannerAd();
}

void DesktopAdNetwork::LoadBannerAd() {
    const int run = _bannerRun;
    // The pointer is kept until the answer comes, so the catalogue's ads must stay in place
    // meanwhile. The house ad is drawn only after a fill.
    const HouseAd* ad = Draw(Settings.Fill) ? &DrawHouseAd() : nullptr;
    ServiceDispatcher::Post(Settings.Latency, _lifetime, [this, run, ad] {
        if (run != _bannerRun) return;
        // Without a fill the strip keeps the ad it has, as a real banner does.
        if (ad) {
            MadeBanner().SetAd(ad);
            BannerRevenuePaid.Invoke(AdInfo{_bannerUnit, std::string(BANNER_FORMAT),
                                            std::string(NETWORK_NAME),
                                            std::string(BANNER_PLACEMENT), Settings.Revenue});
        }
        // Scheduled with or without a fill, counted from the answer: with a latency of 1 second
        // and a refresh of 10, requests are about 11 seconds apart.
        ServiceDispatcher::Post(Settings.BannerRefresh, _lifetime, [this, run] {
            // Checked again because the banner may have been hidden or created anew during the
            // refresh wait.
            if (run == _bannerRun) LoadBannerAd();
        });
    });
}

// Leaves _bannerCreated and the unit as they are, so the banner can be shown again without another
// CreateBanner.
void DesktopAdNetwork::HideBanner(std::string_view /*adUnitId*/) {
    ++_bannerRun;
    MadeBanner().Hide();
    Log::Info("[Ads] banner hidden");
}

DesktopCrossPromoView* DesktopAdNetwork::CrossPromo() const {
    return _crossPromo.Get();
}

DesktopCrossPromoView& DesktopAdNetwork::MadeCrossPromo() {
    if (!_crossPromo) {
        DesktopCrossPromoView& view = DesktopCrossPromoView::Make(Engine::Current().GetScene());
        view.OnClicked = [lifetime = std::weak_ptr<int>(_lifetime)] {
            if (!lifetime.expired()) Log::Info("[Ads] the player pressed the cross promotion");
        };
        _crossPromo = view;
    }
    return *_crossPromo;
}

void DesktopAdNetwork::InitializeCrossPromo() {
    MadeCrossPromo();
}

void DesktopAdNetwork::ShowCrossPromo(float x, float y, float width, float height, float rotation) {
    DesktopCrossPromoView& view = MadeCrossPromo();
    // A repeated show moves the block without changing its ad, as a real module does.
    if (!view.IsShown()) ++_crossPromoAds;
    const std::vector<HouseAd>& ads = HouseAd::Catalogue();
    // The counter rises before it is used, so with three ads the shows take indexes 1, 2, 0 and so
    // on. An empty catalogue would divide by zero.
    view.Show(ads[_crossPromoAds % ads.size()], x, y, width, height, rotation);
    Log::Debugf("[Ads] cross promotion shown at {}%, {}% size {}% x {}%, {} degrees", x, y, width,
                height, rotation);
}

void DesktopAdNetwork::HideCrossPromo() {
    // Uses the view only if it exists, so hiding never makes one.
    if (DesktopCrossPromoView* view = _crossPromo.Get()) view->Hide();
    Log::Debug("[Ads] cross promotion hidden");
}

void DesktopAdNetwork::ShowMediationDebugger() {
    Log::Info("[Ads] the mediation debugger has no ad networks to show on the desktop");
}

} // namespace clawline
