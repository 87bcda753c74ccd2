/*
 * Drives the game from a saved record to the end view and reads back what the ad and haptic
 * recorders heard. The calls build on one another: Load writes the record and builds the scene,
 * StartPlaying goes through the menu into a started level, and WinStage or LoseLevel ends it.
 * RunUntilReloaded then waits for the scene that continue brings.
 */
#include "ui/EndViewsFixture.h"

#include "ads/AdManager.h"
#include "game/Assets.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/Services.h"
#include "platform/services/Strings.h"
#include "platform/ui/UIScreen.h"
#include "player/PlayerController.h"

#include <fstream>
#include <sstream>

namespace clawline::test {

namespace {

using TavrinLocalization::Strings;

std::string ShippedStrings() {
    std::ifstream in(Assets::Folder() / "strings" / "strings.tsv");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool In(Scene& scene, State& state) {
    // A state counts as reached when its transition is over too, so input sent next does not fall
    // into the change.
    GameStateMgr* states = scene.FindComponent<GameStateMgr>();
    return states && states->CurrentState == &state && !states->InTransition();
}

} // namespace

EndViewsFixture::EndViewsFixture() : _physics(GetEngine()) {
    // This flag is static and outlives a scene, so it is cleared both before and after a test.
    GameManager::RetryUsed = false;
    UIScreen::SetSize(1080, 1920);
    Strings::ParseStringsFile(ShippedStrings(), "strings.tsv");
    Strings::SetLanguage("en");
    // The manager is made before the event is raised, since an event is not heard by a listener
    // that does not exist yet.
    AdManager::Instance();
    Ads().Initialized.Invoke(AdNetworkConfiguration{});
}

EndViewsFixture::~EndViewsFixture() {
    GameManager::RetryUsed = false;
    UIScreen::Reset();
    Strings::Clear();
}

void EndViewsFixture::Load(int levels, int currentLevel,
                           const std::function<void(PlayerData&)>& setup) {
    PersistentData::Load();
    Record().CurrentLevel = currentLevel;
    Record().Vibrate = true;
    if (setup) setup(Record());
    PersistentData::Save();
    _worlds = StageCatalogue({{levels}});
    // The builder reads _worlds at each load, so a reload gets the same stage.
    GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME,
                                  [this](Scene& s) { GameSceneBuilder::Build(s, _worlds); });
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
}

void EndViewsFixture::StartPlaying() {
    ASSERT_TRUE(RunUntil([this] { return In(GetScene(), GameStateMgr::MenuState); }));
    PointerDown(540, 1100);
    ASSERT_TRUE(RunUntil([this] { return In(GetScene(), GameStateMgr::GameState); }, 60));
    PointerUp(540, 1100);
    Step(10); // the game state starts the level 0.1 s after it is entered
    ASSERT_EQ(Manager().CurrentState, LevelState::Started);
    _manager = &Manager();
}

void EndViewsFixture::WinStage(int health) {
    // Set before the level ends, because the result goes by the health left.
    Manager().Player->Health = health;
    Manager().EndLevel();
    ASSERT_EQ(Manager().CurrentState, LevelState::Win) << "the stage's last level was won";
    ASSERT_TRUE(RunUntil([this] { return In(GetScene(), GameStateMgr::EndState); }, 60));
}

void EndViewsFixture::LoseLevel() {
    Manager().PlayerLose();
    ASSERT_TRUE(RunUntil([this] { return In(GetScene(), GameStateMgr::EndState); }, 60));
}

bool EndViewsFixture::RunUntilReloaded() {
    // Relies on StartPlaying having stored the manager; the reference turns empty once the old
    // scene is gone.
    Ref<GameManager> old = _manager;
    return RunUntil([old] { return !old && GameManager::Find() != nullptr; }, 300);
}

NullAdNetwork& EndViewsFixture::Ads() {
    return Services::Recorder<NullAdNetwork>();
}

void EndViewsFixture::PayReward() {
    // Raises the event whether or not a video was shown, so a second call acts as a stray reward.
    Ads().Events(FullscreenAd::Rewarded).RewardReceived.Invoke(AdInfo{});
}

std::vector<std::string> EndViewsFixture::RewardedShown() {
    std::vector<std::string> placements;
    for (const std::string& call : Ads().Calls.Of("Show"))
        if (call.starts_with("Show(Rewarded")) {
            // "Show(Rewarded, unit, placement)"
            std::size_t comma = call.rfind(", ");
            // Skips the comma and space and leaves off the closing bracket: "Show(Rewarded, ,
            // coin_multi)" has its last comma at 15 and size 28, so 10 characters from 17 are
            // taken.
            placements.push_back(call.substr(comma + 2, call.size() - comma - 3));
        }
    return placements;
}

std::vector<std::string> EndViewsFixture::Haptics() {
    return Services::Recorder<NullHaptics>().Calls.Calls();
}

} // namespace clawline::test
