/*
 * Sets up the ad manager's surroundings for a test: known settings and ad units, a loaded player
 * record and a clock past zero. The constructor and destructor both reset the static configuration
 * and settings, which would otherwise carry over from test to test. The helpers fetch the
 * recording services, play the network's answers and read back what was asked or saved.
 */
#include "AdFixture.h"

#include "ads/CrossPromoUI.h"
#include "ads/SDKSettings.h"
#include "economy/ConfigManager.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullAttributionService.h"
#include "platform/services/NullTavrinGDPR.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"

namespace clawline::test {

AdFixture::AdFixture() {
    ConfigManager::Configs = {};
    SDKSettings settings;
    settings.ApplovinSDKKey = "sdk-key";
    settings.AndroidInterstitialAdUnitId = INTERSTITIAL_UNIT;
    settings.AndroidRewardedAdUnitId = REWARDED_UNIT;
    settings.AndroidBannerAdUnitId = BANNER_UNIT;
    settings.ExtraParameters = {{"eifc", "Tn5kRzQpLa"}};
    SDKSettings::Settings = settings;
    // Loaded first, so that the level set next is not overwritten by the load.
    PersistentData::Load();
    // The lowest level at which the tests see an interstitial shown; level 2 is refused.
    Record().TotalLevel = 3;
    // Far enough from the start that the first request is past the (zero) waiting time.
    SetGameTime(10);
}

AdFixture::~AdFixture() {
    ConfigManager::Configs = {};
    SDKSettings::Settings = SDKSettings();
    // Handlers added by a test capture its local variables, so they must not outlive it.
    AdManager::OnMaxInitialized.Clear();
    UIScreen::Reset();
}

NullAdNetwork& AdFixture::Ads() {
    return Services::Recorder<NullAdNetwork>();
}

NullTavrinGDPR& AdFixture::Consent() {
    return Services::Recorder<NullTavrinGDPR>();
}

NullAttributionService& AdFixture::Attribution() {
    return Services::Recorder<NullAttributionService>();
}

AdEvents& AdFixture::Events(FullscreenAd format) {
    return Ads().Events(format);
}

AdManager& AdFixture::Initialised(ConsentDialogState consent) {
    // The manager is made before the answer is raised, so that it is there to hear it.
    AdManager& manager = AdManager::Instance();
    Ads().Initialized.Invoke(AdNetworkConfiguration{consent});
    return manager;
}

void AdFixture::SetGameTime(double seconds) {
    GetEngine().GetClock().GameTime = seconds;
}

std::vector<std::string> AdFixture::Asked(const char* operation) {
    return Ads().Calls.Of(operation);
}

PlayerData AdFixture::Saved() {
    // A copy, so that changes not yet saved can be put back after the reload. The returned record
    // lacks them, which is how a test tells saved from merely set.
    PlayerData live = Record();
    PersistentData::ResetForTesting();
    PersistentData::Load();
    PlayerData saved = Record();
    PersistentData::PlayerData() = live;
    return saved;
}

CrossPromoUI& AdFixture::PlaceCrossPromo(Vec2 centre, Vec2 size) {
    UIScreen::SetSize(1080, 1920);
    SceneNode& node = GetScene().CreateNode("CrossPromo");
    Canvas& canvas = node.AddComponent<Canvas>();
    canvas.ScaleMode = CanvasScaleMode::ConstantPixelSize;
    RectTransform::Of(node).Stretch();
    RectTransform& rect = RectTransform::Create(node, "Block");
    // Anchored to the corner at 0, 0 with the pivot in the middle, so the position is the centre.
    // The defaults cover x 0 to 540 and y 1380 to 1920.
    rect.Set({0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
    CrossPromoUI& promo = rect.Node().AddComponent<CrossPromoUI>();
    Step();
    // Drops the calls of set-up and the first frame, so a test sees only what it causes.
    Ads().Calls.Clear();
    return promo;
}

} // namespace clawline::test
