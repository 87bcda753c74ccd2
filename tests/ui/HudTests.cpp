/*
 * Checks what is on the screen during play: the level tracker, the clear text, the hit flash, the
 * tutorial, the top bar, the kill coins and the crosshair, and how these pieces share screens of
 * different shapes. HudTest builds the whole game scene from a saved record, so a test calls Load,
 * runs at least a frame where the views need one, then acts on a view or the game manager and
 * reads the nodes. The layout tests set the screen size before loading and compare rectangles in
 * screen pixels. The last suite loads the game's own levels in place of a made-up stage and checks
 * that the exit stays in sight.
 */
#include "economy/CurrencyManager.h"
#include "enemies/EnemyController.h"
#include "game/Assets.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/StageData.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/Services.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScreen.h"
#include "player/CameraController.h"
#include "player/Crosshair.h"
#include "ui/UIKillCoins.h"
#include "ui/UILevelCell.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewSettings.h"
#include "ui/UIViewTop.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

using TavrinLocalization::Strings;

std::string ShippedStrings() {
    std::ifstream in(Assets::Folder() / "strings" / "strings.tsv");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The whole game scene over a catalogue of one stage, with the shipped texts in English and
/// the saved position set up first. Frames have not run yet.
class HudTest : public GameFixture {
protected:
    HudTest() : _physics(GetEngine()) {
        // Set before a scene is built, so the views are laid out for a known portrait screen.
        // Tests that need another size set it again before they call Load.
        UIScreen::SetSize(1080, 1920);
        Strings::ParseStringsFile(ShippedStrings(), "strings.tsv");
        Strings::SetLanguage("en");
    }
    ~HudTest() override {
        // Screen size and texts are shared by the process, so they are put back for the next test.
        UIScreen::Reset();
        Strings::Clear();
    }

    void Load(int levels, int currentLevel, int totalStage, int currency = 0) {
        // The record is loaded, changed and saved before the scene is built, so the views find the
        // wanted position when they start. Both currentLevel and totalStage count from nought.
        PersistentData::Load();
        Record().CurrentLevel = currentLevel;
        Record().TotalStage = totalStage;
        Record().Currency = currency;
        PersistentData::Save();
        _worlds = StageCatalogue({{levels}});
        // The builder captures this fixture and reads _worlds whenever the scene is loaded, so a
        // test can load it again by name and get the same stage.
        GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME,
                                      [this](Scene& s) { GameSceneBuilder::Build(s, _worlds); });
        GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    }
    UIViewGame& Game() { return *UIViewGame::Instance(); }
    UIViewTop& Top() { return *UIViewTop::Instance(); }
    UILevelTracker& Tracker() { return *Game().UILevelTracker; }
    UILevelCell& Cell(std::size_t i) { return *Tracker().Cells.at(i); }
    GameManager& Manager() { return GameManager::Instance(); }
    // Turns seconds into whole frames at 60 fps, rounded to the nearest, since the cast alone
    // would cut off a product that lands just under a whole number: 0.3 s is 18 frames.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

private:
    PhysicsWorld _physics;
    std::vector<WorldData> _worlds;
};

// No finished stages means this is the first one. The level won here is index 1 of 4, so the stage
// goes on, and the refresh after a win must not show the tracker.
TEST_F(HudTest, TheTrackerStaysHiddenForTheWholeFirstStage) {
    Load(4, 1, 0);
    Step();
    EXPECT_FALSE(Tracker().Node().ActiveSelf());
    Manager().EndLevel();
    StepSeconds(0.5f);
    EXPECT_FALSE(Tracker().Node().ActiveSelf()) << "a won level does not bring it back";
}

/// One cell as the player sees it.
struct CellLookCase {
    float Fill;
    bool Outline;
    bool Reached; ///< the background took FillColor
    bool Boss;
};

// A boss cell swaps its number and its fill bar for the boss picture, so those three are checked
// against one flag. The bar is looked up through the parent of its fill, as the whole bar is
// hidden and not just the filled part.
void ExpectCell(UILevelCell& cell, const CellLookCase& want, std::size_t index) {
    SCOPED_TRACE("cell " + std::to_string(index));
    EXPECT_TRUE(cell.Node().ActiveSelf());
    EXPECT_FLOAT_EQ(cell.Fill->FillAmount(), want.Fill);
    EXPECT_EQ(cell.Outline->Enabled(), want.Outline);
    EXPECT_EQ(cell.Cell->Color == cell.FillColor, want.Reached);
    EXPECT_EQ(cell.LookImage->Node().ActiveSelf(), want.Boss);
    EXPECT_EQ(cell.NumText->Node().ActiveSelf(), !want.Boss);
    EXPECT_EQ(cell.Fill->Node().Parent()->ActiveSelf(), !want.Boss);
}

TEST_F(HudTest, MidStageTheTrackerShowsWhatIsDoneWhatIsCurrentAndTheBoss) {
    // Index 2 of 4 gives each look a cell: 0 and 1 are done, 2 is current and half filled, 3 is
    // the last and so the boss.
    Load(4, 2, 1);
    Step();
    ASSERT_TRUE(Tracker().Node().ActiveSelf());
    ASSERT_GE(Tracker().Cells.size(), 5u);
    const CellLookCase done{1, false, true, false}, current{0.5f, true, true, false},
        boss{0, false, false, true}, bossCurrent{0.5f, true, true, true};
    ExpectCell(Cell(0), done, 0);
    ExpectCell(Cell(1), done, 1);
    ExpectCell(Cell(2), current, 2);
    ExpectCell(Cell(3), boss, 3);
    for (std::size_t i = 4; i < Tracker().Cells.size(); ++i)
        EXPECT_FALSE(Cell(i).Node().ActiveSelf()) << "cell " << i << " is past the stage";

    Manager().EndLevel(); // level 2 won: the saved level is now 3
    // No frame is run between the win and these checks, so the cells have to change within
    // EndLevel itself. The boss cell keeps its picture while it takes the outline and the half
    // fill of a current one.
    ExpectCell(Cell(2), done, 2);
    ExpectCell(Cell(3), bossCurrent, 3);
    EXPECT_TRUE(Cell(1).Cell->Color == Cell(1).FillColor) << "earlier cells stay done";
}

TEST_F(HudTest, AStageLongerThanTheTrackerLogsOnceAndPlaysOn) {
    // Two levels more than the loader's limit, with play starting on the last but one. Winning it
    // moves on to the last level, so both positions are tried.
    const int levels = static_cast<int>(LevelLoader::MAX_LEVELS) + 2;
    Load(levels, levels - 2, 1);
    Step();
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[UILevelTracker]"), 1);
    for (std::size_t i = 0; i < Tracker().Cells.size(); ++i)
        EXPECT_TRUE(Cell(i).Node().ActiveSelf());
    Manager().EndLevel();
    // An extra refresh on top of the win and the frames: the error must still stand at one, or a
    // long stage would fill the console.
    Tracker().RefreshCells();
    Step();
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[UILevelTracker]"), 1);
    EXPECT_FLOAT_EQ(Cell(Tracker().Cells.size() - 1).Fill->FillAmount(), 1.0f);
}

// The counterpart of the test above: a stage within the loader's limit finds a cell for each of
// its levels.
TEST_F(HudTest, TheTrackerHasACellForEveryLevelTheLoaderLetsThrough) {
    Load(2, 0, 1);
    EXPECT_GE(Tracker().Cells.size(), LevelLoader::MAX_LEVELS);
}

TEST_F(HudTest, ASingleClearKeyAlwaysShowsItsTextWithAPop) {
    Load(2, 0, 0);
    Step();
    // With a single key in the list the choice has to repeat itself, so three runs show that a
    // repeat still gives a text and a fresh pop.
    Game().ClearText = {"CLEAR_GREAT"};
    Text& label = *Game().LevelClearText;
    for (int run = 0; run < 3; ++run) {
        Game().ShowLevelClearText();
        EXPECT_EQ(label.GetText(), "GREAT!");
        EXPECT_TRUE(label.Node().ActiveSelf());
        float peak = 0;
        // The highest scale is gathered over a quarter of a second, because the overshoot may fall
        // on any of these 15 frames.
        for (int frame = 0; frame < 15; ++frame) {
            Step();
            peak = std::max(peak, label.Node().LocalScale().x);
        }
        EXPECT_NEAR(peak, 1.25f, 0.05f) << "it overshoots";
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(label.Node().LocalScale().x, 1.0f) << "then settles";
        // By now 0.25 + 1.0 + 1.2 = 2.45 s have passed since the text was asked for.
        StepSeconds(1.2f);
        EXPECT_FALSE(label.Node().ActiveSelf()) << "and goes after about two seconds";
    }
}

TEST_F(HudTest, EveryClearTextIsWrittenInEveryLanguage) {
    Load(2, 0, 0);
    const std::vector<std::string>& keys = Game().ClearText;
    ASSERT_GE(keys.size(), 2u);
    // Reads the table as text and not through Strings, so a missing cell is seen in the file
    // itself.
    std::istringstream table(ShippedStrings());
    std::size_t columns = 0;
    std::vector<std::string> found;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Counts tabs, which are one fewer than the cells. The header row sets the number the
        // later rows must match, so it has to come before them.
        std::size_t cells = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
        if (line.starts_with("key\t")) columns = cells;
        std::string key = line.substr(0, line.find('\t'));
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        found.push_back(key);
        EXPECT_EQ(cells, columns) << key;
        // Two tabs in a row mean a language between them has no text.
        EXPECT_EQ(line.find("\t\t"), std::string::npos) << key << " has an empty text";
    }
    // A key missing from the table leaves this count short, and one listed twice pushes it over.
    EXPECT_EQ(found.size(), keys.size());
}

TEST_F(HudTest, EveryClearTextFitsTheScreenInEveryLanguage) {
    // The smallest of the phone sizes the layout tests use, set before loading so that the label
    // is laid out for it.
    UIScreen::SetSize(540, 960);
    Load(2, 0, 0);
    Step();
    // A copy is needed here, since the loop overwrites ClearText with one key at a time.
    const std::vector<std::string> keys = Game().ClearText;
    for (const std::string& language : Strings::Languages()) {
        Strings::SetLanguage(language);
        for (const std::string& key : keys) {
            Game().ClearText = {key};
            Game().ShowLevelClearText();
            StepSeconds(0.5f); // popped and settled
            std::vector<TextDrawRun> runs;
            // The corners of the drawn runs are checked and not the label's rectangle, because
            // text can be wider than the box it belongs to.
            Game().LevelClearText->BuildDrawRuns(runs);
            ASSERT_FALSE(runs.empty()) << key << " in " << language;
            for (const TextDrawRun& run : runs)
                for (Vec2 corner : run.Corners)
                    EXPECT_TRUE(corner.x >= 0 && corner.x <= 540)
                        << key << " in " << language << " runs off the screen";
            // Together with the 0.5 s above this outlasts the two seconds a text stays, so the
            // next one starts from a hidden label.
            StepSeconds(2.0f);
        }
    }
}

TEST_F(HudTest, TwoHitsInATenthOfASecondEachRunTheirFlashAndLeaveItHidden) {
    Load(2, 0, 0);
    Step();
    Image& flash = *Game().HitEffect;
    EXPECT_FALSE(flash.Node().ActiveSelf()) << "at rest";
    Game().FlashHitEffect();
    // Three frames are 0.05 s, so the second hit arrives while the first flash is still running.
    Step(3);
    EXPECT_GT(flash.Color.a, 0.0f);
    Game().FlashHitEffect();
    StepSeconds(0.2f);
    // This is 0.25 s after the first hit and 0.2 s after the second. The end of the first flash
    // must not hide the one that followed it.
    EXPECT_TRUE(flash.Node().ActiveSelf());
    EXPECT_GT(flash.Color.a, 0.3f);
    // Now 0.6 s after the second hit, by which time the flash is over.
    StepSeconds(0.4f);
    EXPECT_FALSE(flash.Node().ActiveSelf());
    EXPECT_FLOAT_EQ(flash.Color.a, 0.0f) << "the next flash starts from nothing";
}

TEST_F(HudTest, TheTutorialShowsItsTwoHintsInTurnAndTheHandMoves) {
    Load(2, 0, 0);
    Step();
    TutorialController& tutorial = *Game().Tutorial;
    SceneNode& drag = *tutorial.Tutorial[0];
    SceneNode& release = *tutorial.Tutorial[1];
    EXPECT_FALSE(tutorial.IsShowing());
    Game().ShowTutorial();
    EXPECT_TRUE(drag.ActiveSelf());
    EXPECT_FALSE(release.ActiveSelf());
    // The hand's place is noted before a frame runs, so any later movement shows against it.
    float x0 = tutorial.Hands[0]->LocalPosition().x;
    StepSeconds(0.3f);
    EXPECT_NE(tutorial.Hands[0]->LocalPosition().x, x0) << "the hand drags";
    // At 2.6 s the first hint has given way to the second, and at 5.1 s both are gone, so a hint
    // lasts about two and a half seconds.
    StepSeconds(2.3f);
    EXPECT_FALSE(drag.ActiveSelf());
    EXPECT_TRUE(release.ActiveSelf());
    StepSeconds(2.5f);
    EXPECT_FALSE(release.ActiveSelf());
    EXPECT_FALSE(tutorial.IsShowing());
}

TEST_F(HudTest, TheTopBarShowsTheStageAndFollowsTheBalance) {
    // Two finished stages give the label 3. The level index of 1 plays no part in it, though the
    // label says LEVEL.
    Load(2, 1, 2, 40);
    Step();
    EXPECT_EQ(Top().CurrentLevelText->GetText(), "LEVEL 3") << "stages, counted from one";
    EXPECT_EQ(Top().CurrencyAmountText->GetText(), "40");
    CurrencyManager::Transaction(BankTransaction::Give, 1234567);
    // The text is read with no frame in between, so it has to follow the balance event directly:
    // 40 + 1234567 = 1234607.
    EXPECT_EQ(Top().CurrencyAmountText->GetText(), "1234607") << "no grouping";
    CurrencyManager::Transaction(BankTransaction::Use, 7);
    EXPECT_EQ(Top().CurrencyAmountText->GetText(), "1234600");

    Top().ToggleShopButtons(false);
    EXPECT_FALSE(Top().SettingsButton->Node().ActiveSelf());
    EXPECT_FALSE(Top().CurrentLevelText->Node().ActiveSelf());
    Top().ToggleShopButtons(true);
    EXPECT_TRUE(Top().SettingsButton->Node().ActiveSelf());
    EXPECT_TRUE(Top().CurrentLevelText->Node().ActiveSelf());
}

TEST_F(HudTest, SettingsBecomesPauseAndTheSkipButtonWaitsForPlayThenAsksForItsVideo) {
    Load(2, 0, 0);
    Step();
    Top().SettingsButton->Click();
    EXPECT_TRUE(UIViewSettings::IsOpen());
    UIViewSettings::Close();
    Top().ChangeToPause();
    EXPECT_EQ(Top().SettingsImage->GetSprite().Name, "Pause");

    EXPECT_FALSE(Top().ResetButton->Node().ActiveSelf()) << "hidden until play";
    UIViewGame::Open();
    // Opening the game view is what brings the skip button out, and closing the view does not take
    // it back.
    EXPECT_TRUE(Top().ResetButton->Node().ActiveSelf());
    UIViewGame::Close();
    EXPECT_TRUE(Top().ResetButton->Node().ActiveSelf()) << "and stays";

    auto& ads = Services::Recorder<NullAdNetwork>();
    ads.SetReady(FullscreenAd::Rewarded, true);
    // Clears what was recorded while the scene started, so the comparison holds this press alone.
    // The unit in the expected call is empty, as no ad unit is set here.
    ads.Calls.Clear();
    Top().ResetButton->Click();
    EXPECT_EQ(ads.Calls.Of("Show"), (std::vector<std::string>{"Show(Rewarded, , level_skip)"}));
}

// The balance event belongs to a class and outlives the scene. A top bar that stayed subscribed
// would add one handler per reload, 3 after two, and would then be called after its labels are
// gone.
TEST_F(HudTest, AReloadLeavesTheBalanceEventWithTheNewTopBarOnly) {
    Load(2, 0, 0);
    Step();
    EXPECT_EQ(CurrencyManager::OnCurrenyChanged.Count(), 1u);
    for (int reload = 0; reload < 2; ++reload) {
        GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
        Step(2);
    }
    EXPECT_EQ(CurrencyManager::OnCurrenyChanged.Count(), 1u);
    CurrencyManager::Transaction(BankTransaction::Give, 5);
    EXPECT_EQ(Top().CurrencyAmountText->GetText(), "5");
}

TEST_F(HudTest, AKillShowsItsCoinsOverTheEnemyAndPaysNothing) {
    Load(2, 1, 0, 12); // past the first level: no boss introduction moves the camera away
    Step(2);
    UIViewGame::Open();
    // The level index matches the 1 given to Load, so the enemy is one of the level being played.
    EnemyController& enemy = *Manager().CurrentStage->Level(1)->Enemies.at(0);
    Manager().EnemyDeath(enemy);
    Step();
    const UIKillCoins& coins = *Game().KillCoins;
    // The labels are a pool that is mostly hidden, so the one in use is found by its active node.
    std::vector<Text*> shown;
    for (const Ref<Text>& label : coins.Labels)
        if (label->Node().ActiveSelf()) shown.push_back(label.Get());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetText(), "+5 <sprite=0>");
    Camera& camera = *CameraController::Instance().Camera;
    Vec3 head =
        camera.WorldToScreenPoint(enemy.Node().Position() + Vec3{0, UIKillCoins::HEAD_HEIGHT, 0});
    Vec3 at = shown[0]->Node().Position();
    // Label and head are both in screen pixels. Sideways they must agree within a pixel, while
    // upwards the label may already have risen for a frame.
    EXPECT_NEAR(at.x, head.x, 1.0f);
    EXPECT_GE(at.y, head.y) << "it starts over the head and rises";
    EXPECT_EQ(CurrencyManager::Currency(), 12) << "the end-of-level view pays";
    StepSeconds(1.0f);
    EXPECT_FALSE(shown[0]->Node().ActiveSelf());
}

TEST_F(HudTest, ThePullCrosshairStandsOutFromThePullRingsItSitsOn) {
    Load(2, 1, 0);
    Step();
    // The pull point is built by hand into the current level, so the test does not depend on the
    // made-up stage having one. Its material is then the one the real builder gives.
    PropDef pullPoint;
    pullPoint.Type = PropType::PullPoint;
    pullPoint.Position = {0, 3, 4};
    LevelBuilder::LevelContext context;
    LevelBuilder::BuildProp(GetScene(), GameManager::Instance().CurrentLevel->Node(), pullPoint,
                            context);
    SceneNode* ring = nullptr;
    // The tag also finds nodes without a visible part, so a node counts only if its Look child has
    // a renderer.
    for (SceneNode* node : GetScene().FindWithTag("Pull", true))
        if (SceneNode* look = node->Find("Look"); look && look->GetComponent<MeshRenderer>())
            ring = look;
    ASSERT_NE(ring, nullptr);
    ColorRGBA rings = ring->GetComponent<MeshRenderer>()->SharedMaterial()->Color();
    ColorRGBA pull =
        Game().Crosshair->CrosshairStates[static_cast<std::size_t>(RaycastState::Pull)].Color;
    // Distance between the two colours with red, green and blue as axes: 0 is the same colour, and
    // black to white is about 1.73.
    float apart = Vec3{pull.r - rings.r, pull.g - rings.g, pull.b - rings.b}.Length();
    EXPECT_GT(apart, 0.6f) << "the ring is lost on the pull point it marks";
}

/// A screen rectangle of a node under the views.
RectF Bounds(Scene& scene, const std::string& path) {
    SceneNode* node = scene.FindNode(path);
    // EXPECT and not ASSERT, because ASSERT can only be used where nothing is returned. A missing
    // node is reported by its path and gives an empty rectangle.
    EXPECT_NE(node, nullptr) << path;
    return node ? RectTransform::Of(*node).ScreenBounds() : RectF{};
}

// The comparisons are strict, so boxes that merely touch do not overlap: one from 0 to 10 and one
// from 10 to 20 fail at 10 < 10.
bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
};

class HudLayoutTest : public HudTest, public ::testing::WithParamInterface<ScreenCase> {};

// Phones from 9:16 to 9:21 and landscape desktop windows: every piece of the bar and the
// tracker (all its cells shown) is whole on the screen, none covers another, and the menu's
// button stays off its prompt.
TEST_P(HudLayoutTest, NothingOverlapsAndEverythingIsOnScreen) {
    const ScreenCase& c = GetParam();
    UIScreen::SetSize(static_cast<float>(c.Width), static_cast<float>(c.Height));
    // The longest stage the loader lets through makes the tracker as wide as it gets, and the one
    // finished stage keeps it from being hidden.
    Load(static_cast<int>(LevelLoader::MAX_LEVELS), 1, 1);
    Step();
    UIViewGame::Open();
    Step();
    // Layout is brought up to date before the rectangles are read, or they could still be those
    // from before the view opened.
    Canvas::ForceUpdateCanvases();
    const char* const parts[] = {"UI/UIViewTop/SafeArea/SettingsButton",
                                 "UI/UIViewTop/SafeArea/Level", "UI/UIViewTop/SafeArea/Coins",
                                 "UI/UIViewTop/SafeArea/SkipButton",
                                 "UI/UIViewGame/SafeArea/UILevelTracker"};
    const RectF screen{0, 0, static_cast<float>(c.Width), static_cast<float>(c.Height)};
    // The portrait column the interface keeps to, in pixels.
    const float column = std::min(static_cast<float>(c.Width), c.Height * 9.0f / 16.0f);
    std::vector<RectF> rects;
    for (const char* path : parts) {
        RectF r = Bounds(GetScene(), path);
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width &&
                    r.y + r.height <= screen.height)
            << path << " leaves the screen";
        // The bound goes by the column and not the window: at 960x720 the column is 405 wide, so a
        // piece must be taller than 24.3 pixels.
        EXPECT_GT(r.height, column * 0.06f) << path << " is still big enough to read";
        rects.push_back(r);
    }
    // Starting j after i compares each pair once and no piece with itself, 10 pairs for the five
    // pieces.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i] << " covers " << parts[j];
    // Index 1 is the Level entry of the list above, so the order of that list matters.
    const RectF level = rects[1];
    EXPECT_NEAR(level.x + level.width / 2, c.Width / 2.0f, 1.0f) << "centred";

    UIViewMenu::Open();
    Step();
    Text& prompt = *GetScene().FindNode("UI/UIViewMenu/SafeArea/StartText")->GetComponent<Text>();
    RectTransform& promptRect = prompt.Rect();
    Vec2 middle = promptRect.ScreenBounds().Center();
    // The words are measured by their preferred size, scaled to pixels and laid around the middle
    // of their box. The box itself could be larger than the words and report an overlap nobody
    // sees.
    Vec2 half = prompt.PreferredSize() * (promptRect.PixelScale() / 2);
    RectF text{middle.x - half.x, middle.y - half.y, half.x * 2, half.y * 2};
    EXPECT_FALSE(
        Overlap(text, Bounds(GetScene(), "UI/UIViewMenu/SafeArea/MenuButtons/ShopButton")));
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(ScreenCase{"Phone540x960", 540, 960},
                                           ScreenCase{"Phone720x1280", 720, 1280},
                                           ScreenCase{"Phone1080x1920", 1080, 1920},
                                           ScreenCase{"Tall1080x2520", 1080, 2520},
                                           ScreenCase{"Window960x720", 960, 720},
                                           ScreenCase{"Window1280x720", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct BossLevelCase {
    const char* Name;
    int World;
    int Stage;
};

class ShippedBossLevelTest : public HudTest, public ::testing::WithParamInterface<BossLevelCase> {};

// The boss level's exit lies furthest off, so highest on the screen: from the spawn point the
// whole door, frame included, stays below the bar and the tracker.
TEST_P(ShippedBossLevelTest, TheTopBarLeavesTheExitInSight) {
    const BossLevelCase& c = GetParam();
    UIScreen::SetSize(540, 960);
    const std::vector<WorldData>& worlds = LevelCatalogue::Worlds();
    // Stops here if the world is not in the catalogue, as the indices below would then point at
    // nothing.
    ASSERT_GT(worlds.size(), static_cast<std::size_t>(c.World));
    PersistentData::Load();
    Record().CurrentWorld = c.World;
    Record().CurrentStage = c.Stage;
    Record().TotalStage = 1;
    Record().CurrentLevel = 0;
    PersistentData::Save();
    // Build gets no catalogue here, unlike in Load, so the scene is made from the levels the game
    // ships with.
    GetEngine().Scenes().Register(GameSceneBuilder::SCENE_NAME,
                                  [](Scene& s) { GameSceneBuilder::Build(s); });
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    // The number of levels is known once the stage is built, so the scene is loaded once to ask
    // for it and again at the last level. A stage of five levels gives index 4.
    Record().CurrentLevel = Manager().CurrentStage->LevelCount() - 1;
    GetEngine().Scenes().LoadScene(GameSceneBuilder::SCENE_NAME);
    // Waits for the menu to be fully entered, so the camera is measured with the scene at rest in
    // its opening state.
    ASSERT_TRUE(GetEngine().RunUntil(
        [&] {
            auto* states = GetScene().FindComponent<GameStateMgr>();
            return states && states->CurrentState == &GameStateMgr::MenuState &&
                   !states->InTransition();
        },
        600));
    UIViewGame::Open();
    Step();
    Canvas::ForceUpdateCanvases();
    // Screen y grows upwards, so a piece's y is its lower edge. The smallest of them, starting
    // from the full height of 960, is the line the door must stay under.
    float hudBottom = 960;
    for (const char* path : {"UI/UIViewTop/SafeArea/SettingsButton", "UI/UIViewTop/SafeArea/Level",
                             "UI/UIViewTop/SafeArea/Coins", "UI/UIViewTop/SafeArea/SkipButton",
                             "UI/UIViewGame/SafeArea/UILevelTracker"})
        hudBottom = std::min(hudBottom, Bounds(GetScene(), path).y);
    SceneNode& exit = *Manager().CurrentLevel->Exit;
    Camera& camera = *CameraController::Instance().Camera;
    // The frame's top bar sits 2 m over the exit's centre.
    Vec3 top = camera.WorldToScreenPoint(exit.Position() + Vec3{0, 2.0f, 0});
    // A point behind the camera has no true place on the screen, so the depth is checked before
    // the height is compared.
    ASSERT_GT(top.z, 0.0f);
    EXPECT_LT(top.y, hudBottom) << "the top of the exit hides under the bar";
}

// World and stage count from nought, so these are the first two stages of the first two worlds.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedBossLevelTest,
                         ::testing::Values(BossLevelCase{"YardFirst", 0, 0},
                                           BossLevelCase{"YardSecond", 0, 1},
                                           BossLevelCase{"RooftopsFirst", 1, 0},
                                           BossLevelCase{"RooftopsSecond", 1, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
