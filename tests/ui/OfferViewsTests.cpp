/*
 * Plays through the two offers that a rewarded video can pay for, another try after a death and a
 * new skin, and checks what each answer leaves behind. The retry tests lose a level and then let
 * the countdown run, press without a video or watch one. The unlock tests load a chosen set of
 * owned skins and open the view themselves. A video takes two steps: it is made ready before the
 * button is clicked, and the reward is paid by a separate call, so the state in between can be
 * checked.
 */
#include "game/levels/LevelData.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullTavrinAnalytics.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ClawSkin.h"
#include "player/PlayerController.h"
#include "ui/EndViewsFixture.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewRetry.h"
#include "ui/UIViewUnlock.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

class RetryViewTest : public EndViewsFixture {
protected:
    UIViewRetry& Retry() { return *UIViewRetry::Instance(); }
    /// Dies on the second level of three, with the stage's retry still to use.
    void DieOnce() {
        // The edited numbers come back in the restart report: TotalLevel 6 as level=6, and
        // LevelAttempt 1 as attemptNum=2.
        Load(3, 1, [](PlayerData& d) {
            d.TotalLevel = 6;
            d.LevelAttempt = 1;
        });
        StartPlaying();
        LoseLevel();
        // A failed ASSERT returns from this helper only; the calling test still goes on.
        ASSERT_TRUE(UIViewRetry::IsOpen());
        ASSERT_FALSE(UIViewEnd::IsOpen());
    }
    bool CloseShown() { return Retry().CloseButton->Node().ActiveInHierarchy(); }
};

TEST_F(RetryViewTest, LeftAloneItCountsFiveToOneEmptiesAndShowsTheLoss) {
    DieOnce();
    // Taken before any frame is stepped, so that the opening label is in the list.
    std::vector<std::string> labels{Retry().CountdownText->GetText()};
    EXPECT_GT(Retry().CountdownFill->FillAmount(), 0.98f) << "full as it opens";
    std::vector<float> fills;
    bool closeSeenEarly = false;
    // Stops two frames short of five seconds, while the view must still be open; the five frames
    // stepped later carry it over the end.
    for (int frame = 0; frame < 5 * 60 - 2; ++frame) {
        Step();
        // 110 frames is ten short of two seconds, which keeps the check clear of the moment when
        // the button appears.
        if (frame < 110 && CloseShown()) closeSeenEarly = true;
        // Only changes are stored, so the sixty or so frames with the same number add one label.
        if (labels.back() != Retry().CountdownText->GetText())
            labels.push_back(Retry().CountdownText->GetText());
        fills.push_back(Retry().CountdownFill->FillAmount());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    // Read backwards, the fills must never fall, which means that in time order they never rise.
    EXPECT_TRUE(std::is_sorted(fills.rbegin(), fills.rend())) << "it only drains";
    EXPECT_LT(fills.back(), 0.02f);
    EXPECT_FALSE(closeSeenEarly) << "the close button waits two seconds";
    EXPECT_TRUE(CloseShown());
    EXPECT_TRUE(UIViewRetry::IsOpen());
    Step(5);
    EXPECT_FALSE(UIViewRetry::IsOpen());
    ASSERT_TRUE(UIViewEnd::IsOpen());
    EXPECT_EQ(UIViewEnd::Instance()->HeaderText->GetText(), "YOU DIED");
    // Letting the offer run out does not spend the retry.
    EXPECT_FALSE(GameManager::RetryUsed);
}

TEST_F(RetryViewTest, PressedWithoutAVideoItStopsCountingAndTheCloseButtonLeads) {
    DieOnce();
    StepSeconds(1.0f);
    Retry().RetryButton->Click();
    EXPECT_TRUE(RewardedShown().empty()) << "no video was ready";
    // With the second before the click this makes seven, well past the five at which a running
    // countdown would close the view.
    StepSeconds(6.0f);
    EXPECT_TRUE(UIViewRetry::IsOpen()) << "the countdown no longer closes it";
    EXPECT_EQ(Retry().CountdownText->GetText(), "1") << "the number ran to its end";
    ASSERT_TRUE(CloseShown());
    Retry().CloseButton->Click();
    EXPECT_FALSE(UIViewRetry::IsOpen());
    EXPECT_TRUE(UIViewEnd::IsOpen());
    StepSeconds(6.0f);
    EXPECT_TRUE(UIViewEnd::IsOpen()) << "a stopped countdown closes nothing later";
}

TEST_F(RetryViewTest, AWatchedVideoReplaysTheLevelAndASecondDeathGoesToTheEndView) {
    DieOnce();
    // Must come before the click, since a press with no video ready shows none.
    Ads().SetReady(FullscreenAd::Rewarded, true);
    Retry().RetryButton->Click();
    EXPECT_EQ(RewardedShown(), (std::vector<std::string>{"retry_level"}));
    StepSeconds(6.0f);
    EXPECT_TRUE(UIViewRetry::IsOpen()) << "waiting for the video, not counting";
    auto& reports = Services::Recorder<NullTavrinAnalytics>().Calls;
    // Drops the reports made so far, so the count below covers only what paying the reward sends.
    reports.Clear();
    PayReward();
    EXPECT_TRUE(GameManager::RetryUsed);
    ASSERT_EQ(reports.Count("LevelRestart"), 1);
    EXPECT_EQ(reports.Of("LevelRestart")[0],
              R"(LevelRestart(level=6, attemptNum=2, missionType="Level", missionName="Level"))");
    ASSERT_TRUE(RunUntilReloaded());
    EXPECT_EQ(Record().CurrentLevel, 1) << "the same level again";
    // The flag has to outlive the scene reload, or the next death would offer a second retry.
    EXPECT_TRUE(GameManager::RetryUsed) << "for the rest of the stage";

    // Same level and same kind of death as before; only RetryUsed differs, and it sends the player
    // straight to the end view.
    StartPlaying();
    LoseLevel();
    EXPECT_FALSE(UIViewRetry::IsOpen());
    EXPECT_TRUE(UIViewEnd::IsOpen());
}

class UnlockViewTest : public EndViewsFixture {
protected:
    UIViewUnlock& Unlock() { return *UIViewUnlock::Instance(); }
    /// The game scene with these skins owned, wearing the first.
    void LoadOwning(std::vector<SkinType> owned) {
        Load(2, 1, [owned](PlayerData& d) {
            d.UnlockedSkins = owned;
            // The list must not be empty, because its first entry is read here.
            d.CurrentSkin = owned.front();
            // Starts full, so that a later zero shows the answer cleared it.
            d.UnlockProgress = 1.0f;
        });
        Step(2);
    }
    static std::vector<SkinType> AllBut(std::vector<SkinType> missing) {
        std::vector<SkinType> owned;
        // Relies on the skin values running from 0 to SKIN_TYPE_COUNT - 1 without gaps. An empty
        // missing list returns every skin, in enum order.
        for (int i = 0; i < SKIN_TYPE_COUNT; ++i)
            if (std::find(missing.begin(), missing.end(), static_cast<SkinType>(i)) ==
                missing.end())
                owned.push_back(static_cast<SkinType>(i));
        return owned;
    }
};

TEST_F(UnlockViewTest, WithOneSkinMissingItIsAlwaysTheOneOffered) {
    LoadOwning(AllBut({SkinType::Unicorn}));
    // The offer is drawn at random, so twenty seeds show that the result does not hang on one
    // lucky draw. Closing at the end of each round lets the next Open draw again.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random::SetSeed(seed);
        UIViewUnlock::Open();
        ASSERT_TRUE(UIViewUnlock::IsActive());
        EXPECT_EQ(Unlock().OfferedSkin, SkinType::Unicorn) << "seed " << seed;
        EXPECT_EQ(Unlock().UnlockImage->GetSprite(),
                  Manager().Player->GetSkin(SkinType::Unicorn)->Sprite);
        UIViewUnlock::Close();
    }
}

TEST_F(UnlockViewTest, DrawsEveryMissingSkinAsOftenAsTheOthers) {
    const std::vector<SkinType> owned =
        AllBut({SkinType::Default, SkinType::Drill, SkinType::Plunger});
    std::map<SkinType, int> drawn;
    // The result can be dereferenced unchecked because three skins are always missing from this
    // list.
    for (int i = 0; i < 3000; ++i)
        drawn[*UIViewUnlock::DrawUnowned(owned)] += 1;
    ASSERT_EQ(drawn.size(), 3u) << "only the missing ones";
    // 3000 draws over three skins give 1000 each with a standard deviation of about 26, so 120 is
    // more than four deviations: an even draw very rarely fails, a clearly uneven one does.
    for (const auto& [skin, count] : drawn)
        EXPECT_NEAR(count, 1000, 120) << static_cast<int>(skin);
}

TEST_F(UnlockViewTest, WithEverySkinOwnedThereIsNothingToOfferAndTheViewStaysShut) {
    // Runs before any scene is loaded, as the draw is static and needs only the list it is given.
    EXPECT_FALSE(UIViewUnlock::DrawUnowned(AllBut({})).has_value());
    LoadOwning(AllBut({}));
    UIViewUnlock::Open();
    EXPECT_FALSE(UIViewUnlock::IsActive());
    EXPECT_EQ(Log::Console().CountStartingWith(LogType::Warning, "[UIViewUnlock]"), 1);
    EXPECT_EQ(Record().UnlockedSkins.size(), static_cast<std::size_t>(SKIN_TYPE_COUNT));
}

// One way to answer the offer: Claim true takes the video, false presses the close button. Name
// ends up in the test's name.
struct UnlockAnswer {
    const char* Name;
    bool Claim;
};

class UnlockAnswerTest : public UnlockViewTest,
                         public ::testing::WithParamInterface<UnlockAnswer> {};

TEST_P(UnlockAnswerTest, ClearsTheProgressAndGivesTheSkinOnlyForTheVideo) {
    LoadOwning({SkinType::Default, SkinType::Magnet});
    // Ready in both cases, so a declined offer gives nothing even when a video could have been
    // shown.
    Ads().SetReady(FullscreenAd::Rewarded, true);
    UIViewUnlock::Open();
    // Any skin not owned may come up, so the later checks use this value and not a fixed one.
    const SkinType offered = Unlock().OfferedSkin;
    ASSERT_NE(offered, SkinType::Default);
    ASSERT_NE(offered, SkinType::Magnet);
    EXPECT_FALSE(Unlock().CloseButton->Node().ActiveInHierarchy());
    StepSeconds(2.6f);
    ASSERT_TRUE(Unlock().CloseButton->Node().ActiveInHierarchy());

    PlayerController& claw = *Manager().Player;
    if (GetParam().Claim) {
        Unlock().ClaimButton->Click();
        EXPECT_EQ(RewardedShown(), (std::vector<std::string>{"unlock_skin"}));
        EXPECT_TRUE(UIViewUnlock::IsActive()) << "nothing before the video pays";
        PayReward();
    } else {
        Unlock().CloseButton->Click();
    }
    EXPECT_FALSE(UIViewUnlock::IsActive());
    EXPECT_FLOAT_EQ(Record().UnlockProgress, 0.0f);
    // The cleared progress must also reach the saved record, not just the live one.
    EXPECT_FLOAT_EQ(Saved().UnlockProgress, 0.0f);

    const SkinType worn = GetParam().Claim ? offered : SkinType::Default;
    // The comparison is order-sensitive: a claimed skin is appended after those already owned.
    const std::vector<SkinType> owned =
        GetParam().Claim ? std::vector<SkinType>{SkinType::Default, SkinType::Magnet, offered}
                         : std::vector<SkinType>{SkinType::Default, SkinType::Magnet};
    EXPECT_EQ(Record().UnlockedSkins, owned);
    EXPECT_EQ(Record().CurrentSkin, worn);
    EXPECT_EQ(claw.Skin.Get(), claw.GetSkin(worn)) << "worn at once";
    EXPECT_TRUE(claw.GetSkin(worn)->Node().ActiveSelf());
    // After a claim the default skin's node must be hidden, or two skins would show together.
    EXPECT_EQ(claw.GetSkin(SkinType::Default)->Node().ActiveSelf(), !GetParam().Claim);
    UIViewEnd& end = *UIViewEnd::Instance();
    // The end view swaps its lock for the unlocked picture on a claim, so exactly one of the two
    // is active either way.
    EXPECT_EQ(end.UnlockedImage->Node().ActiveSelf(), GetParam().Claim);
    EXPECT_EQ(end.LockImage->Node().ActiveSelf(), !GetParam().Claim);
    if (GetParam().Claim) {
        EXPECT_EQ(end.UnlockedImage->GetSprite(), claw.GetSkin(offered)->Sprite);
        EXPECT_EQ(Saved().CurrentSkin, offered);
        EXPECT_EQ(Saved().UnlockedSkins, owned);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UnlockAnswerTest,
                         ::testing::Values(UnlockAnswer{"Declined", false},
                                           UnlockAnswer{"Claimed", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clawline::test
