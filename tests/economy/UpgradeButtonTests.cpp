/*
 * Covers how the two buy buttons price, sell and pay out. A table of cases checks the price
 * formula alone; the fixture then loads a game scene with a chosen balance, clicks the buttons and
 * reads back captions, the player record, the videos shown and the power-ups reported. A click
 * spends coins when the balance covers the price and otherwise shows a rewarded video, which pays
 * out after PayReward. A purchase refreshes the buttons, so the next price or video offer can be
 * read straight after it.
 */
#include "economy/BombButton.h"
#include "economy/UpgradeButton.h"
#include "enemies/ObjectPooler.h"
#include "game/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "ui/UIViewMenu.h"
#include "ui/ViewsFixture.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

struct PriceCase {
    const char* Name;
    std::vector<int> Table;
    int Bought;
    int Price;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages in
// place of the bytes of the struct.
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.Name;
}

class PriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceTest, ComesFromTheTableThenGrowsFivePercentABuyFromItsLastEntry) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(PricedButton::PriceAt(c.Table, c.Bought), c.Price);
}

const std::vector<int> TABLE{50, 100, 200};

// The exponent is the whole purchase count, not the steps past the table: the fourth price jumps
// from 200 to 232, where a single step would give 210. At 400 buys the price is about 6e10, which
// a float holds but an int does not, so it stops at INT_MAX. At a billion buys the power itself
// overflows to infinity, and a last entry of 0 must still give 0 although zero times infinity is
// not a number.
INSTANTIATE_TEST_SUITE_P(
    Prices, PriceTest,
    ::testing::Values(PriceCase{"First", TABLE, 0, 50}, PriceCase{"LastInTheTable", TABLE, 2, 200},
                      // 1.05^3 x 200 = 231.525, 1.05^10 x 200 = 325.78: from the last entry,
                      // never from the previous price.
                      PriceCase{"OnePastTheTable", TABLE, 3, 232},
                      PriceCase{"TenPastTheTable", TABLE, 10, 326},
                      PriceCase{"PastTheIntRange", TABLE, 400, INT_MAX},
                      PriceCase{"PastTheFloatRange", TABLE, 1'000'000'000, INT_MAX},
                      PriceCase{"AFreeLastEntryStaysFree", {0}, 1'000'000'000, 0},
                      PriceCase{"BelowZeroBuysAtTheFirstPrice", TABLE, -1, 50}),
    [](const auto& info) { return std::string(info.param.Name); });

/// The menu's two buy buttons in the game scene, in a stage where both are shown.
class BuyButtonTest : public ViewsFixture {
protected:
    // The record is filled before the scene reaches the menu, so the first captions already show
    // it. Total level 7 and level 1 within the stage differ, which lets the power-up reports "7/1"
    // and "7/7" be told apart.
    void LoadWith(int currency, int launchPower = 0, int totalStage = 2, int currentLevel = 1) {
        Load({{3}}, [=](PlayerData& d) {
            d.TotalLevel = 7;
            d.TotalStage = totalStage;
            d.CurrentLevel = currentLevel;
            d.Currency = currency;
            d.LaunchPower = launchPower;
        });
        RunToMenu();
    }
    UpgradeButton& Launch() { return *Menu().LaunchPowerButton; }
    BombButton& Bomb() { return *Menu().BuyBombButton; }
    static std::string Caption(const PricedButton& button) { return button.CostText->GetText(); }
    // A video offer changes two things, the video icon and the button's sprite; a button with just
    // one of them switched does not count.
    static bool OffersVideo(const PricedButton& button) {
        return button.RVImage->ActiveSelf() &&
               button.ButtonImage->GetSprite() == button.RVButtonSprite;
    }
    /// A pool whose bombs are plain nodes, so every bomb the menu drops can be counted.
    ObjectPooler& CountingBombs() {
        GetScene().Destroy(ObjectPooler::Instance().Node());
        Step();
        GetScene().BeginBuild();
        ObjectPooler& pool = GetScene().CreateNode("ObjectPooler").AddComponent<ObjectPooler>();
        pool.pools.push_back({"Bomb",
                              [](Scene& scene, SceneNode* parent) -> SceneNode& {
                                  return scene.CreateNode("Bomb", parent);
                              },
                              4,
                              {}});
        GetScene().EndBuild();
        return pool;
    }
    // Counts the children still active under the pool. This works because the plain nodes have no
    // behaviour that would switch them off after a drop.
    static int Dropped(const ObjectPooler& pool) {
        int active = 0;
        for (const SceneNode* bomb : pool.Node().Children())
            active += bomb->ActiveSelf() ? 1 : 0;
        return active;
    }
};

TEST_F(BuyButtonTest, ABalanceOfThePriceBuysTheUpgradeAndTheClawThrowsHarder) {
    // Exactly the first price, so the comparison with the balance must accept equality; the test
    // that starts with 49 covers the other side.
    LoadWith(50);
    ASSERT_TRUE(Launch().Node().ActiveInHierarchy());
    EXPECT_EQ(Launch().LevelText->GetText(), "LV.1");
    EXPECT_EQ(Caption(Launch()), "50  <sprite=0>");
    EXPECT_FALSE(OffersVideo(Launch()));
    PlayerController& claw = *Manager().Player;
    const float before = claw.LaunchSpeed;

    Launch().Button->Click();
    EXPECT_EQ(Record().Currency, 0);
    EXPECT_EQ(Saved().LaunchPower, 1);
    EXPECT_EQ(Launch().LevelText->GetText(), "LV.2");
    EXPECT_GT(claw.LaunchSpeed, before);
    // The balance is gone: both buttons now offer their video.
    EXPECT_EQ(Caption(Launch()), "FREE");
    EXPECT_TRUE(OffersVideo(Launch()));
    EXPECT_TRUE(OffersVideo(Bomb())) << "the menu refreshed the other button too";
    EXPECT_TRUE(Shown().empty()) << "a coin buy needs no video";
}

TEST_F(BuyButtonTest, EachUpgradeRaisesTheLevelAndThePriceFollowsTheTable) {
    LoadWith(1000);
    std::vector<std::string> seen;
    // Level and caption are read before the click, so each entry is the price that click then
    // pays. The fourth buy is the first beyond the three-entry table.
    for (int buy = 0; buy < 4; ++buy) {
        seen.push_back(Launch().LevelText->GetText() + " " + Caption(Launch()));
        Launch().Button->Click();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LV.1 50  <sprite=0>", "LV.2 100  <sprite=0>",
                                              "LV.3 200  <sprite=0>", "LV.4 232  <sprite=0>"}));
    EXPECT_EQ(Record().Currency, 1000 - 50 - 100 - 200 - 232);
    EXPECT_EQ(Launch().LevelText->GetText(), "LV.5");
}

TEST_F(BuyButtonTest, OneCoinShortOffersTheVideoWhichPaysOnlyWhenWatched) {
    LoadWith(49);
    EXPECT_EQ(Caption(Launch()), "FREE");
    EXPECT_TRUE(OffersVideo(Launch()));
    Launch().Button->Click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Show(Rewarded, , upgrade_launch)"}));
    // Half a second of frames with the video showing must grant nothing; the upgrade waits for the
    // reward itself.
    Step(30);
    EXPECT_EQ(Record().LaunchPower, 0) << "the video was not watched to the end";
    EXPECT_EQ(Record().Currency, 49);

    PayReward();
    EXPECT_EQ(Saved().LaunchPower, 1);
    EXPECT_EQ(Record().Currency, 49) << "the video paid it";
    EXPECT_EQ(Launch().LevelText->GetText(), "LV.2");
}

TEST_F(BuyButtonTest, AFreePriceReadsFreeWithTheCoinAndSpendsNothing) {
    LoadWith(0);
    // The table is swapped after the button was drawn, so it needs a refresh by hand. A balance of
    // 0 covers a price of 0, which takes the coin path: the caption keeps its coin tag, unlike the
    // bare "FREE" of a video offer.
    Launch().UpgradeCost = {0};
    Launch().RefreshButton();
    EXPECT_EQ(Caption(Launch()), "FREE  <sprite=0>");
    EXPECT_FALSE(OffersVideo(Launch()));
    Launch().Button->Click();
    EXPECT_EQ(Record().LaunchPower, 1);
    EXPECT_EQ(Record().Currency, 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(BuyButtonTest, ACoinBombDropsAndReportsTwiceAVideoBombOnce) {
    LoadWith(30);
    ObjectPooler& bombs = CountingBombs();
    EXPECT_EQ(Caption(Bomb()), "30  <sprite=0>");
    Bomb().Button->Click();
    EXPECT_EQ(Dropped(bombs), 1);
    EXPECT_EQ(Record().Currency, 0);
    // Through the upgrade event with the level in the stage, then directly with the total level.
    EXPECT_EQ(PowerUps(), (std::vector<std::string>{"7/1", "7/7"}));
    EXPECT_EQ(Caption(Bomb()), "FREE") << "the second costs 60";
    EXPECT_TRUE(OffersVideo(Bomb()));

    Bomb().Button->Click();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Show(Rewarded, , buy_bomb)"}));
    EXPECT_EQ(Dropped(bombs), 1) << "nothing before the video is watched";
    // A video bomb goes through the upgrade event alone and adds a single "7/1". TotalSpawned
    // counts coin and video bombs alike, so the cost moves on from 60 to 120.
    PayReward();
    EXPECT_EQ(Dropped(bombs), 2);
    EXPECT_EQ(Bomb().TotalSpawned, 2);
    EXPECT_EQ(PowerUps(), (std::vector<std::string>{"7/1", "7/7", "7/1"}));
    EXPECT_EQ(Bomb().Cost, 120) << "the menu refreshed it with the new count";
}

TEST_F(BuyButtonTest, TheFirstBombOfTheSecondStageIsFreeAndTheNextPaysTheTable) {
    // Stage 1 with level 0 makes the first bomb free, where the fixture's default stage 2 and
    // level 1 charge 30. The free bomb still counts as spawned, so the next one costs the second
    // price, 60.
    LoadWith(0, 0, 1, 0);
    EXPECT_EQ(Caption(Bomb()), "FREE  <sprite=0>");
    EXPECT_FALSE(OffersVideo(Bomb()));
    Bomb().Button->Click();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Bomb().TotalSpawned, 1);
    EXPECT_EQ(Bomb().GetCost(), 60);
    EXPECT_TRUE(OffersVideo(Bomb()));
}

TEST_F(BuyButtonTest, AReloadStartsTheBombPricesAgainAndKeepsTheLaunchPower) {
    LoadWith(1000, 3);
    Bomb().Button->Click();
    Bomb().Button->Click();
    EXPECT_EQ(Bomb().Cost, 120);
    // The bomb count lives with the loaded scene and returns to 0, while launch power and coins
    // come from the saved record: power 3 reads as LV.4 and 910 coins remain.
    Reload();
    RunToMenu();
    EXPECT_EQ(Bomb().TotalSpawned, 0);
    EXPECT_EQ(Caption(Bomb()), "30  <sprite=0>");
    EXPECT_EQ(Launch().LevelText->GetText(), "LV.4");
    EXPECT_EQ(Record().Currency, 1000 - 30 - 60);
}

} // namespace
} // namespace clawline::test
