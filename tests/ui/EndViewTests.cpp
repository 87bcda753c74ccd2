/*
 * Plays stages to a win or a loss and checks what the end view shows, pays and saves as its steps
 * unfold. A test sets the saved counters through Load or WinWith, starts play, ends the stage,
 * then moves time on in small amounts and looks at the view in between. Timing matters throughout:
 * the fade, the coins, the unlock bar, the meter and the continue button come one after another,
 * so a check made at another moment sees another state. The meter's factor and swing are also
 * checked as plain functions, without a scene.
 */
#include "economy/CurrencyManager.h"
#include "game/save/PersistentData.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/ClawSkin.h"
#include "player/PlayerController.h"
#include "ui/EndViewsFixture.h"
#include "ui/UICoinFly.h"
#include "ui/UIConfetti.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewTop.h"
#include "ui/UIViewUnlock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

class EndViewTest : public EndViewsFixture {
protected:
    UIViewEnd& End() { return *UIViewEnd::Instance(); }
    std::string TextOf(const Ref<Text>& label) { return label->GetText(); }
    bool Shown(SceneNode* node) { return node && node->ActiveInHierarchy(); }
    bool Shown(const Ref<SceneNode>& node) { return Shown(node.Get()); }
    // The reference is tested before its node is taken, so an empty one counts as not shown.
    template <typename T> bool Shown(const Ref<T>& ref) { return ref && Shown(&ref->Node()); }
    /// A press and release in the middle of what the node shows, as a finger would.
    void Tap(SceneNode& node) {
        // The bounds are read at the moment of the tap, so the node has to be laid out by then.
        // Press and release get a frame each.
        RectF box = RectTransform::Of(node).ScreenBounds();
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        PointerDown(x, y);
        Step();
        PointerUp(x, y);
        Step();
    }
    /// The stage's last level won from these counters; every counter is the one before the
    /// stage's end advances it.
    void WinWith(int kills, int totalStage, int totalLevel, int health = 3, int currency = 0) {
        // Level index 1 of 2 is the stage's last, which WinStage needs. The win then adds one to
        // both totals: 2 stages and 11 levels are paid as 3 and 12.
        Load(2, 1, [&](PlayerData& d) {
            d.CurrentKills = kills;
            d.TotalStage = totalStage;
            d.TotalLevel = totalLevel;
            d.Currency = currency;
        });
        StartPlaying();
        WinStage(health);
    }
    /// Runs until the meter's arrow points at the factor.
    bool RunUntilFactor(int factor) {
        // The factor alone is not enough, as it can hold the wanted number while the arrow is at
        // rest, so the tween must be running too. The limit of 600 frames is ten seconds.
        return RunUntil(
            [&] { return End().ArrowRotTween.IsActive() && End().EarningsRVMulti == factor; }, 600);
    }
    int SelectionTicks() {
        // Counts over the whole recording, so a test takes the number before an action and
        // subtracts it.
        int n = 0;
        for (const std::string& call : Haptics())
            if (call == "Play(Selection)") ++n;
        return n;
    }
};

// One outcome by the health left: an untouched player gets the damage label and a larger step of
// the unlock bar than a hurt one.
struct ResultCase {
    const char* Name;
    int Health;
    const char* Header;
    bool Damage;
    const char* Progress; ///< after the bar has filled from nothing, one skin owned
};

class WonStageTest : public EndViewTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(WonStageTest, PaysTheStagesCoinsAndOpensStepByStep) {
    const ResultCase& c = GetParam();
    WinWith(7, 2, 11, c.Health, 100); // (7 + 3) x 5 + 12 x 2 once the stage has counted
    ASSERT_TRUE(UIViewEnd::IsOpen());
    EXPECT_TRUE(End().PlayerWin);
    EXPECT_EQ(End().Earnings, 74);
    EXPECT_EQ(CurrencyManager::Currency(), 174) << "paid at once";
    EXPECT_EQ(TextOf(End().CoinEarnings), "+74  <sprite=0>");
    EXPECT_EQ(TextOf(End().TotalKillsText), "x7");
    EXPECT_EQ(Record().CurrentKills, 0);
    EXPECT_EQ(Saved().CurrentKills, 0);
    EXPECT_EQ(TextOf(End().HeaderText), c.Header);
    EXPECT_EQ(Shown(End().DamageText), c.Damage);
    // The balance is 174 already, but the counter by the coins starts from the old 100 and catches
    // up as they land.
    EXPECT_EQ(End().CoinFly->Counter->GetText(), "100") << "the coins have yet to land";
    EXPECT_FALSE(Shown(End().Meter));
    EXPECT_FALSE(Shown(End().CoinRVButton));

    // These 54 frames stop just short of the fade, and the next 18 carry the view past its end.
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(End().CanvasGroup->Alpha, 0.0f) << "a second before it fades in";
    EXPECT_TRUE(UIViewTop::IsOpen());
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(End().CanvasGroup->Alpha, 1.0f);
    EXPECT_FALSE(UIViewTop::IsOpen()) << "the view takes the top bar's place";
    EXPECT_TRUE(End().Confetti->Playing());
    EXPECT_GT(End().CoinFly->InFlight(), 0);
    StepSeconds(1.5f);
    EXPECT_EQ(End().CoinFly->InFlight(), 0);
    EXPECT_EQ(End().CoinFly->Counter->GetText(), "174");
    EXPECT_EQ(TextOf(End().UnlockPercentText), c.Progress);

    ASSERT_TRUE(RunUntil([&] { return Shown(End().Meter); }, 120));
    EXPECT_TRUE(Shown(End().CoinRVButton));
    EXPECT_EQ(TextOf(End().ContinueText), "<sprite=0> 74") << "continue takes the plain coins";
    Step();
    // The arrow keeps swinging, so the expected amount uses the factor of this very frame: at
    // factor 4 it is 74 x 4 = 296.
    EXPECT_EQ(TextOf(End().RVSliderAmount), std::to_string(74 * End().EarningsRVMulti));
    EXPECT_FALSE(Shown(End().ContinueButton));
    StepSeconds(2.6f);
    ASSERT_TRUE(Shown(End().ContinueButton)) << "2.5 s after the meter";

    Tap(End().ContinueButton->Node());
    EXPECT_EQ(Haptics().back(), "Play(LightImpact)");
    // The reload replaces the view, so from here on the checks read the record and the balance and
    // no longer End().
    ASSERT_TRUE(RunUntilReloaded());
    EXPECT_EQ(Record().CurrentLevel, 0) << "the next stage starts";
    EXPECT_EQ(Record().TotalLevel, 12) << "a won stage keeps its levels";
    EXPECT_EQ(CurrencyManager::Currency(), 174);
}

INSTANTIATE_TEST_SUITE_P(Health, WonStageTest,
                         ::testing::Values(ResultCase{"Untouched", 3, "PERFECT!", true, "80%"},
                                           ResultCase{"Hurt", 2, "SUCCESS!", false, "65%"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The plain 74 is paid when the stage ends, so the video adds just the difference: 74 x 5 = 370,
// less 74, is 296.
TEST_F(EndViewTest, TheVideoAtFactorFivePaysFourTimesMoreAndCountsTheLabelUp) {
    WinWith(7, 2, 11);
    ASSERT_TRUE(RunUntilFactor(5));
    // No video to show: the arrow stops all the same, and nothing is paid.
    End().CoinRVButton->Click();
    EXPECT_FALSE(End().ArrowRotTween.IsActive());
    StepSeconds(1.0f);
    EXPECT_EQ(End().EarningsRVMulti, 5) << "frozen where it was pressed";
    EXPECT_EQ(CurrencyManager::Currency(), 74);
    EXPECT_TRUE(Shown(End().CoinRVButton)) << "it can be pressed again";

    // The same press with a video ready asks for it, and the balance moves when the reward event
    // arrives.
    Ads().SetReady(FullscreenAd::Rewarded, true);
    End().CoinRVButton->Click();
    EXPECT_EQ(RewardedShown(), (std::vector<std::string>{"coin_multi"}));
    EXPECT_EQ(CurrencyManager::Currency(), 74) << "nothing before the video pays";
    // Taken before the reward, so that ticks from earlier steps stay out of the count.
    const int ticks = SelectionTicks();
    PayReward();
    EXPECT_EQ(CurrencyManager::Currency(), 370) << "296 more";
    EXPECT_EQ(Saved().Currency, 370);
    EXPECT_FALSE(Shown(End().CoinRVButton));
    EXPECT_EQ(TextOf(End().ContinueText), "CONTINUE");
    // Collects the different texts the label goes through in half a second. A jump straight to the
    // total would leave two at most.
    std::vector<std::string> labels{TextOf(End().CoinEarnings)};
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        if (labels.back() != TextOf(End().CoinEarnings))
            labels.push_back(TextOf(End().CoinEarnings));
    }
    EXPECT_EQ(labels.back(), "+370  <sprite=0>");
    EXPECT_GT(labels.size(), 5u) << "it counts up";
    EXPECT_GT(SelectionTicks() - ticks, 5) << "a tick per step of the count";
    StepSeconds(1.5f);
    EXPECT_EQ(End().CoinFly->Counter->GetText(), "370");

    PayReward(); // a stray second reward event pays nothing more
    EXPECT_EQ(CurrencyManager::Currency(), 370);
}

struct MeterCase {
    float Percent;
    int Factor;
};

class MeterZoneTest : public ::testing::TestWithParam<MeterCase> {};

// Calls the function directly, so the bounds are tested at exact percents that a swinging arrow
// might skip between two frames.
TEST_P(MeterZoneTest, EachZoneKeepsItsUpperBound) {
    EXPECT_EQ(UIViewEnd::GetRVSliderAmount(GetParam().Percent, 3), GetParam().Factor)
        << "percent " << GetParam().Percent;
}

// The pairs sit on both sides of 0.2, 0.5 and 0.8: 0.2 still gives 5, while 0.2001 gives 4. The
// percent below nought lies outside the zones, and the 3 expected for it equals the second
// argument passed in.
INSTANTIATE_TEST_SUITE_P(Bounds, MeterZoneTest,
                         ::testing::Values(MeterCase{0.0f, 5}, MeterCase{0.2f, 5},
                                           MeterCase{0.2001f, 4}, MeterCase{0.5f, 4},
                                           MeterCase{0.5001f, 3}, MeterCase{0.8f, 3},
                                           MeterCase{0.8001f, 2}, MeterCase{1.0f, 2},
                                           MeterCase{-0.1f, 3}));

// The percent is twice the distance from the middle: 0.9 lies 0.4 from 0.5 and gives 0.8. With the
// zones above, the arrow pays most at the middle and least at the ends.
TEST(MeterSwingTest, TheMiddleOfTheSwingIsNoughtAndBothEndsAreOne) {
    EXPECT_FLOAT_EQ(UIViewEnd::GetPercent(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(UIViewEnd::GetPercent(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(UIViewEnd::GetPercent(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(UIViewEnd::GetPercent(0.9f), 0.8f);
}

TEST_F(EndViewTest, AFullBarHandsOverToTheUnlockOfferAndTheViewComesBack) {
    Load(2, 1, [](PlayerData& d) { d.UnlockProgress = 0.4f; });
    // The step of 0.8 used below is that of a player with one skin, so the count is pinned down
    // first.
    ASSERT_EQ(Record().UnlockedSkins.size(), 1u);
    StartPlaying();
    WinStage(3); // one skin and a perfect stage: 0.4 + 0.8
    StepSeconds(1.7f);
    EXPECT_FALSE(UIViewUnlock::IsActive()) << "the bar fills first";
    ASSERT_TRUE(RunUntil([] { return UIViewUnlock::IsActive(); }, 120));
    // The sum would be 1.2, and a full bar drops the 0.2 left over; closing the offer then starts
    // it again from nothing.
    EXPECT_FLOAT_EQ(Record().UnlockProgress, 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(End().ProgressSlider->Value(), 1.0f);
    EXPECT_EQ(TextOf(End().UnlockPercentText), "100%");
    EXPECT_FALSE(UIViewEnd::IsOpen()) << "the end view hides while the offer shows";
    EXPECT_FALSE(Shown(End().Meter)) << "and waits";

    StepSeconds(2.6f);
    UIViewUnlock::Instance()->CloseButton->Click();
    EXPECT_FALSE(UIViewUnlock::IsActive());
    EXPECT_FLOAT_EQ(Record().UnlockProgress, 0.0f);
    // The view is open again a frame after the offer closes, but its fade needs the further 0.2 s.
    Step();
    EXPECT_TRUE(UIViewEnd::IsOpen());
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(End().CanvasGroup->Alpha, 1.0f) << "faded back in";
    EXPECT_TRUE(Shown(End().Meter));
}

TEST_F(EndViewTest, ALostStageShowsOnlyTheResultAndContinueStartsTheStageAgain) {
    Load(3, 2, [](PlayerData& d) {
        d.TotalLevel = 9;
        d.Currency = 50;
        d.CurrentKills = 4;
    });
    StartPlaying();
    GameManager::RetryUsed = true; // straight to the end view
    LoseLevel();
    ASSERT_TRUE(UIViewEnd::IsOpen());
    EXPECT_FALSE(End().PlayerWin);
    EXPECT_EQ(TextOf(End().HeaderText), "YOU DIED");
    EXPECT_TRUE(End().HeaderText->Color == ColorRGBA(1, 0, 0, 1));
    // These belong to a win. The list holds plain node pointers, so that labels, sliders and bare
    // nodes can share one loop.
    for (SceneNode* hidden : {&End().DamageText->Node(), End().Glow.Get(),
                              End().TotalKillsObject.Get(), &End().ProgressSlider->Node()})
        EXPECT_FALSE(Shown(hidden)) << hidden->Name();
    EXPECT_EQ(TextOf(End().CoinEarnings), "") << "a loss leaves the coin label alone";
    // A won stage has its meter up within 4.7 s by the waits in the test above, so after five
    // seconds a hidden meter is not merely late.
    StepSeconds(5.0f);
    EXPECT_FALSE(Shown(End().Meter));
    EXPECT_FALSE(Shown(End().CoinRVButton));
    EXPECT_FALSE(End().Confetti->Playing()) << "no cheer for a loss";
    EXPECT_EQ(TextOf(End().ContinueText), "CONTINUE");
    EXPECT_EQ(CurrencyManager::Currency(), 50) << "nothing is paid";
    EXPECT_EQ(Record().CurrentKills, 4);
    ASSERT_TRUE(Shown(End().ContinueButton));

    Tap(End().ContinueButton->Node());
    EXPECT_EQ(Record().CurrentLevel, 0) << "the stage starts again from its first level";
    // Level index 2 means two levels of this stage were won before the loss, and starting again
    // takes them back: 9 - 2 = 7.
    EXPECT_EQ(Record().TotalLevel, 7);
    EXPECT_FALSE(GameManager::RetryUsed);
    ASSERT_TRUE(RunUntilReloaded());
}

TEST_F(EndViewTest, WithEverySkinOwnedTheBarIsHiddenAndNeverAdvances) {
    Load(2, 1, [](PlayerData& d) {
        d.UnlockedSkins.clear();
        for (int i = 0; i < SKIN_TYPE_COUNT; ++i)
            d.UnlockedSkins.push_back(static_cast<SkinType>(i));
        // Half full leaves room on both sides, so an unwanted step or a reset would show.
        d.UnlockProgress = 0.5f;
    });
    StartPlaying();
    WinStage();
    EXPECT_FALSE(Shown(&End().ProgressSlider->Node()));
    ASSERT_TRUE(RunUntil([&] { return Shown(End().Meter); }, 300));
    EXPECT_FLOAT_EQ(Record().UnlockProgress, 0.5f);
    EXPECT_FALSE(UIViewUnlock::IsActive());
}

TEST_F(EndViewTest, HugeCountersPayWhatABalanceHoldsInsteadOfWrapping) {
    // The win adds one to stages and levels, so starting them at big - 1 brings them to big, still
    // under the counter's limit.
    const int big = PersistentData::MAX_COUNTER - 1;
    WinWith(big, big - 1, big - 1); // (10^9 + 10^9) x 5 + 10^9 x 2 would overflow an int
    EXPECT_EQ(End().Earnings, PersistentData::MAX_CURRENCY);
    EXPECT_EQ(CurrencyManager::Currency(), PersistentData::MAX_CURRENCY);
    EXPECT_EQ(TextOf(End().CoinEarnings), "+2147483647  <sprite=0>");
    ASSERT_TRUE(RunUntil([&] { return Shown(End().Meter); }, 300));
    Step();
    // The amount times the factor is capped as well, so the label is the same wherever the arrow
    // points.
    EXPECT_EQ(TextOf(End().RVSliderAmount), "2147483647");
    Ads().SetReady(FullscreenAd::Rewarded, true);
    End().CoinRVButton->Click();
    PayReward();
    StepSeconds(0.5f);
    // The balance was full before the reward, so being paid again must leave it there and not turn
    // it negative.
    EXPECT_EQ(CurrencyManager::Currency(), PersistentData::MAX_CURRENCY);
    EXPECT_EQ(TextOf(End().CoinEarnings), "+2147483647  <sprite=0>");
    // The cap leaves ordinary numbers alone: 50 for kills and stages plus 24 for levels.
    EXPECT_EQ(UIViewEnd::StageEarnings(7, 3, 12), 74);
}

} // namespace
} // namespace clawline::test
