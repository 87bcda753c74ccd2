/*
 * Drives the menu from prepared player records and checks which parts show, what the world tracker
 * draws, when the hint goes and how a background scrolls. The menu tests load a level catalogue,
 * mostly with edits to the record, run to the menu, then act and read the scene nodes. A catalogue
 * shape holds one inner list per world and, in it, one level count per stage. Frames pass in the
 * fixture's stepping and running helpers, so a check placed right after a call sees its immediate
 * effect.
 */
#include "economy/BombButton.h"
#include "economy/UpgradeButton.h"
#include "game/GameManager.h"
#include "game/levels/LevelLoader.h"
#include "game/states/GameStateMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ScrollingBackground.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewShop.h"
#include "ui/UIWorldTracker.h"
#include "ui/ViewsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

class MenuTest : public ViewsFixture {
protected:
    /// Over two seconds the node's scale swings between 1 and 1.1.
    bool Pulses(SceneNode& node) {
        // Both start outside the expected range, so the first frame replaces them: a scale of 1
        // gives low 1 and high 1.
        float low = 10, high = 0;
        for (int frame = 0; frame < 130; ++frame) {
            Step();
            low = std::min(low, node.LocalScale().x);
            high = std::max(high, node.LocalScale().x);
        }
        // The inner bounds leave room for frames that miss the exact turning points, and 1.1001
        // leaves room for float rounding at the top.
        return low < 1.02f && high > 1.08f && high <= 1.1001f;
    }
};

TEST_F(MenuTest, TheFirstLaunchShowsThePulsingPromptAndTheShopOnly) {
    Load({{3}});
    RunToMenu();
    UIViewMenu& menu = Menu();
    EXPECT_TRUE(UIViewMenu::IsOpen());
    EXPECT_TRUE(menu.StartText->ActiveSelf());
    EXPECT_TRUE(Pulses(*menu.StartText)) << "between 1 and 1.1, back and forth";
    EXPECT_FALSE(menu.WorldTracker->Node().ActiveSelf());
    EXPECT_FALSE(menu.LaunchPowerButton->Node().ActiveSelf());
    EXPECT_FALSE(menu.BuyBombButton->Node().ActiveSelf());
    EXPECT_TRUE(menu.ShopButton->Node().ActiveInHierarchy());
    EXPECT_FALSE(menu.Tutorial->ActiveSelf());

    menu.ShopButton->Click();
    EXPECT_TRUE(UIViewShop::IsOpen());
}

/// The tracker's look for one saved position.
struct TrackerCase {
    // Also the suffix of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* Name;
    std::vector<std::vector<int>> Shape;
    int World;
    // Counts from zero over the whole game and runs on past the end of the catalogue: the last
    // case has 6 with only four stages. The first badge is TotalStage - CurrentStage + 1, as in 7
    // - 2 + 1 = 6.
    int TotalStage;
    int CurrentStage;
    std::vector<std::string> Badges; ///< the active badges' numbers
    // Ticks stand between badges, so there is one fewer than the world has stages.
    int ActiveTicks;
    // One less than CurrentStage, but not below zero: the tick that the fill has just reached is
    // not white yet.
    int WhiteTicks;   ///< from the first
    int FillAtTick;   ///< -1: empty
    const char* Next; ///< the next world's picture
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TrackerCase. Failures then print the case's name, not its raw bytes.
void PrintTo(const TrackerCase& c, std::ostream* os) {
    *os << c.Name;
}

// The parameter interface is mixed in because the base is ViewsFixture and not GoogleTest's own
// TestWithParam.
class WorldTrackerTest : public ViewsFixture, public ::testing::WithParamInterface<TrackerCase> {};

// Each world has a picture of its own; the numbers count stages over the whole game.
TEST_P(WorldTrackerTest, ShowsTheWorldsStagesTicksFillAndPictures) {
    const TrackerCase& c = GetParam();
    Worlds() = StageCatalogue(c.Shape);
    // Indexed by world, so a case may have three worlds at most unless a picture is added here.
    const char* pictures[] = {"Skull", "Coin", "Gear"};
    for (std::size_t w = 0; w < Worlds().size(); ++w)
        Worlds()[w].WorldSprite = pictures[w];
    Load(c.Shape, [&c](PlayerData& d) {
        d.CurrentWorld = c.World;
        d.TotalStage = c.TotalStage;
        d.CurrentStage = c.CurrentStage;
        d.CurrentLevel = 1;
        // Stages here have two levels each, so this adds the one level already done in the current
        // stage: 7 * 2 + 1 = 15.
        d.TotalLevel = c.TotalStage * 2 + 1;
    });
    RunToMenu();
    Step();
    UIWorldTracker& tracker = *Menu().WorldTracker;
    ASSERT_TRUE(tracker.Node().ActiveSelf());

    std::vector<std::string> badges;
    for (const Ref<UIWorldNum>& badge : tracker.WorldNums)
        if (badge->Node().ActiveSelf()) badges.push_back(badge->NumberText->GetText());
    EXPECT_EQ(badges, c.Badges);
    int active = 0, white = 0;
    for (const Ref<Image>& tick : tracker.ProgressTics) {
        if (!tick->Node().ActiveSelf()) continue;
        ++active;
        if (tick->Color == ColorRGBA::White()) {
            // Before counting this tick, white equals active - 1 only if each earlier active tick
            // was white too, so a gap in the white run fails here.
            EXPECT_EQ(white, active - 1) << "the passed ticks come first";
            ++white;
        }
    }
    EXPECT_EQ(active, c.ActiveTicks);
    EXPECT_EQ(white, c.WhiteTicks);

    const float fill = tracker.ProgressFill->FillAmount();
    if (c.FillAtTick < 0) {
        EXPECT_EQ(fill, 0.0f);
    } else {
        const RectF bar = tracker.ProgressBar->ScreenBounds();
        // The expected fill comes from the layout itself: with a bar starting at 100 and 400 wide,
        // a tick centred at 300 needs a fill of 0.5. Moving the ticks therefore needs no new
        // numbers here.
        const RectF tick =
            tracker.ProgressTics[static_cast<std::size_t>(c.FillAtTick)]->Rect().ScreenBounds();
        EXPECT_NEAR(fill, (tick.Center().x - bar.x) / bar.width, 1e-4f);
        EXPECT_GT(fill, 0.0f);
        EXPECT_LT(fill, 1.0f);
    }
    EXPECT_EQ(tracker.CurrentWorldImage->GetSprite().Name, pictures[c.World]);
    EXPECT_EQ(tracker.NextWorldImage->GetSprite().Name, c.Next);
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[UIWorldTracker]"), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, WorldTrackerTest, ::testing::Values(
    // Stages 6 to 10 of the game, the third of them current.
    TrackerCase{"FiveStagesThirdCurrent", {{2, 2, 2, 2, 2}, {2}}, 0, 7, 2,
                {"6", "7", "8", "9", "10"}, 4, 1, 1, "Coin"},
    TrackerCase{"FirstStageOfAWorld", {{2}, {2, 2, 2}}, 1, 4, 0,
                {"5", "6", "7"}, 2, 0, -1, "Skull"},
    TrackerCase{"LastWorldLeadsToTheFirst", {{2}, {2}, {2, 2}}, 2, 6, 1,
                {"6", "7"}, 1, 0, 0, "Skull"}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

TEST_F(MenuTest, AWorldLongerThanTheTrackerShowsWhatFitsAndLogsOnce) {
    const int stages = static_cast<int>(LevelLoader::WORLD_TRACKER_STAGES) + 2;
    std::vector<std::vector<int>> shape{std::vector<int>(static_cast<std::size_t>(stages), 2)};
    Load(shape, [stages](PlayerData& d) {
        // Zero-based, so this is the world's last stage, two beyond the last badge. Both counts
        // are equal, which makes the first badge 1 and the last one WORLD_TRACKER_STAGES.
        d.TotalStage = stages - 1;
        d.CurrentStage = stages - 1;
        d.CurrentLevel = 1;
        d.TotalLevel = 20;
    });
    RunToMenu();
    Step();
    UIWorldTracker& tracker = *Menu().WorldTracker;
    for (const Ref<UIWorldNum>& badge : tracker.WorldNums)
        EXPECT_TRUE(badge->Node().ActiveSelf());
    EXPECT_EQ(tracker.WorldNums.back()->NumberText->GetText(),
              std::to_string(LevelLoader::WORLD_TRACKER_STAGES));
    EXPECT_EQ(tracker.ProgressFill->FillAmount(), 1.0f) << "past the last tick";
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[UIWorldTracker]"), 1);
    // A second opening shows the same oversized world again; the count must stay at one.
    UIViewMenu::Close();
    UIViewMenu::Open();
    Step();
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Error, "[UIWorldTracker]"), 1);
}

// The parameter picks the button: true buys a bomb, false buys launch power.
class HintTest : public ViewsFixture, public ::testing::WithParamInterface<bool> {};

// Before the second stage, for a player who never bought launch power.
TEST_P(HintTest, GoesTheFirstTimeEitherButtonBuys) {
    const bool bomb = GetParam();
    Load({{2}, {2}}, [](PlayerData& d) {
        d.TotalLevel = 2;
        d.TotalStage = 1;
        d.CurrentStage = 1;
        // Has to cover the price of either button, since the test relies on the click going
        // through as a purchase.
        d.Currency = 500;
    });
    RunToMenu();
    SceneNode& hint = *Menu().Tutorial;
    ASSERT_TRUE(hint.ActiveSelf());
    // The shop closing opens the menu again: still one hint, gone with one buy.
    Menu().ShopButton->Click();
    UIViewShop::Close();
    EXPECT_TRUE(hint.ActiveSelf());
    // The casts give both branches the common type PricedButton&, without which the conditional
    // would not compile for two different button classes.
    PricedButton& buy = bomb ? static_cast<PricedButton&>(*Menu().BuyBombButton)
                             : static_cast<PricedButton&>(*Menu().LaunchPowerButton);
    buy.Button->Click();
    EXPECT_FALSE(hint.ActiveSelf());
    // Opening decides afresh whether to show the hint: after a bomb it returns, after launch power
    // it stays away.
    UIViewMenu::Open();
    // It is for players who never bought launch power.
    EXPECT_EQ(hint.ActiveSelf(), bomb);
}

INSTANTIATE_TEST_SUITE_P(Buys, HintTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Bomb") : std::string("LaunchPower");
});

TEST_F(MenuTest, BetweenLevelsTheButtonsComeBackAloneUntilTheNextAim) {
    Load({{3}}, [](PlayerData& d) {
        d.TotalLevel = 5;
        d.TotalStage = 2;
        d.CurrentLevel = 1;
    });
    RunToMenu();
    UIViewMenu& menu = Menu();
    Manager().ActivateEnemies();
    GameStateMgr::Instance().SetState(GameStateMgr::GameState);
    Step(20);
    ASSERT_FALSE(UIViewMenu::IsOpen());

    // Ends level index 1 of a three-level stage, so play moves to index 2 inside the same stage.
    // The second of stepping gives that change time to happen.
    Manager().EndLevel();
    StepSeconds(1.0f);
    ASSERT_EQ(Record().CurrentLevel, 2);
    EXPECT_TRUE(UIViewMenu::IsOpen());
    EXPECT_TRUE(menu.MenuButtons->ActiveSelf());
    EXPECT_TRUE(menu.LaunchPowerButton->Node().ActiveSelf());
    EXPECT_TRUE(menu.BuyBombButton->Node().ActiveSelf());
    EXPECT_FALSE(menu.StartText->ActiveSelf());
    EXPECT_FALSE(menu.WorldTracker->Node().ActiveSelf());

    // No frame is stepped after this call, so the menu must close within it.
    Manager().ActivateEnemies();
    EXPECT_FALSE(UIViewMenu::IsOpen());
    EXPECT_FALSE(menu.MenuButtons->ActiveSelf());
}

TEST_F(MenuTest, TheBackgroundScrollsOnGameTime) {
    Load({{2}});
    Step();
    SceneNode& node = GetScene().CreateNode("Pattern");
    RawImage& image = node.AddComponent<RawImage>();
    image.UVRect = {0, 0, 3, 2};
    node.AddComponent<ScrollingBackground>().Setup(image, 0.5f, 0.25f);
    Step(60);
    // With positive speeds x runs down and y runs up: sixty frames are one second, giving -0.5 and
    // 0.25. Width and height must keep their values, as only the offset scrolls.
    EXPECT_NEAR(image.UVRect.x, -0.5f, 0.01f);
    EXPECT_NEAR(image.UVRect.y, 0.25f, 0.01f);
    EXPECT_EQ(image.UVRect.width, 3.0f);
    EXPECT_EQ(image.UVRect.height, 2.0f);
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_NEAR(image.UVRect.x, -0.5f, 0.01f) << "paused with the game";
    // The scale belongs to Time and not to this scene, so it is put back to normal.
    Time::SetTimeScale(1);
}

} // namespace
} // namespace clawline::test
