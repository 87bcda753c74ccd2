/*
 * Brings up the full game scene for view tests, with a prepared player record, English texts and
 * an ad network whose rewarded videos are ready. Load and LoadShipped write the record first and
 * build the scene after, from worlds made for the test or from the shipped ones. The other helpers
 * run to the menu, stand in for the ad network, or turn recorded calls and the stored record into
 * values a test can compare. The menu, shop and manager helpers need a loaded scene.
 */
#include "ViewsFixture.h"

#include "ads/AdManager.h"
#include "game/Assets.h"
#include "game/GameManager.h"
#include "game/levels/LevelCatalogue.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullTavrinAnalytics.h"
#include "platform/services/Services.h"
#include "platform/services/Strings.h"
#include "platform/ui/UIScreen.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewShop.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace clawline::test {

namespace {

using TavrinLocalization::Strings;

// Reads the real string table, so tests see the texts players see. If the file cannot be opened
// the result is empty text, not an error.
std::string ShippedStrings() {
    std::ifstream in(Assets::Folder() / "strings" / "strings.tsv");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ViewsFixture::ViewsFixture() : _physics(GetEngine()) {
    UIScreen::SetSize(1080, 1920);
    Strings::ParseStringsFile(ShippedStrings(), "strings.tsv");
    Strings::SetLanguage("en");
    Services::Recorder<NullAdNetwork>().SetReady(FullscreenAd::Rewarded, true);
}

ViewsFixture::~ViewsFixture() {
    // Screen size and strings are held outside the fixture and would otherwise carry over into the
    // next test.
    UIScreen::Reset();
    Strings::Clear();
}

void ViewsFixture::Load(const std::vector<std::vector<int>>& shape,
                        const std::function<void(PlayerData&)>& setUp) {
    // Built on the first Load only: a second Load in the same test keeps these worlds, whatever
    // shape it passes.
    if (_worlds.empty()) _worlds = StageCatalogue(shape);
    _shipped = false;
    // The order matters: the stored record is read, changed and saved before the scene is loaded,
    // so the scene starts from the prepared data.
    PersistentData::Load();
    if (setUp) setUp(Record());
    PersistentData::Save();
    LoadScene();
}

void ViewsFixture::LoadShipped(const std::function<void(PlayerData&)>& setUp) {
    _shipped = true;
    PersistentData::Load();
    if (setUp) setUp(Record());
    PersistentData::Save();
    LoadScene();
}

void ViewsFixture::LoadScene() {
    GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME, [this](Scene& s) {
        // Read when the scene is built, not when it is registered, so a later reload makes the
        // same choice.
        if (_shipped)
            GameSceneBuilder::Build(s);
        else
            GameSceneBuilder::Build(s, _worlds);
    });
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    // The network answers that it is up, so rewarded videos pay through the manager.
    AdManager::Instance();
    // Comes after the manager has been created, so that it is there to hear the event.
    Ads().Initialized.Invoke(AdNetworkConfiguration{ConsentDialogState::DoesNotApply});
}

void ViewsFixture::Reload() {
    // Uses the builder registered by an earlier Load and leaves the player record alone.
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    Step(2);
}

void ViewsFixture::RunToMenu() {
    ASSERT_TRUE(GetEngine().RunUntil(
        [&] {
            // Looked up on each try and checked for null, since the state manager may not be there
            // yet. Reaching the menu state is not enough; its transition must be over too.
            auto* states = GetScene().FindComponent<GameStateMgr>();
            return states && states->CurrentState == &GameStateMgr::MenuState &&
                   !states->InTransition();
        },
        600));
}

UIViewMenu& ViewsFixture::Menu() {
    return *UIViewMenu::Instance();
}

UIViewShop& ViewsFixture::Shop() {
    return *UIViewShop::Instance();
}

GameManager& ViewsFixture::Manager() {
    return GameManager::Instance();
}

NullAdNetwork& ViewsFixture::Ads() {
    return Services::Recorder<NullAdNetwork>();
}

void ViewsFixture::PayReward() {
    // Raises the event the network sends for a watched video, so the reward takes the same path as
    // in play.
    Ads().Events(FullscreenAd::Rewarded).RewardReceived.Invoke(AdInfo{});
}

std::vector<std::string> ViewsFixture::Shown() {
    return Ads().Calls.Of("Show");
}

std::vector<std::string> ViewsFixture::PowerUps() {
    std::vector<std::string> out;
    for (const std::string& call : Services::Recorder<NullTavrinAnalytics>().Calls.Calls()) {
        if (call.find("\"powerUpUsed\"") == std::string::npos) continue;
        const std::size_t data = call.find("additionalData=");
        // "additionalData=" is 15 characters long, so the JSON starts at data + 15. Taking off 16
        // also drops the closing bracket of the recorded call, which means additionalData must be
        // its last argument.
        nlohmann::json json =
            nlohmann::json::parse(call.substr(data + 15, call.size() - data - 16));
        out.push_back(json["missionName"].get<std::string>() + "/" +
                      json["missionId"].get<std::string>());
    }
    return out;
}

PlayerData ViewsFixture::Saved() {
    // Keeps a copy of the live record while the stored one is loaded in its place, then puts it
    // back, so changes not yet saved survive the look.
    PlayerData live = Record();
    PersistentData::ResetForTesting();
    PersistentData::Load();
    PlayerData saved = Record();
    PersistentData::PlayerData() = live;
    return saved;
}

} // namespace clawline::test
