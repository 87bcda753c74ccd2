/*
 * Plays a level, opens the settings view as a player would, through the top bar's button or
 * Escape, and checks what that does to the game around it. The tests load a scene, start play,
 * open the view, act, and then read state the view shares with the game: the time scale, the
 * player record, the sound flag, the debug panel and the consent dialog. Opening must freeze play
 * and closing must give it back unchanged. Some of that state is not held by the scene, so two
 * tests reload the scene to see what carries over and what is reset.
 */
#include "enemies/EnemyController.h"
#include "game/GameManager.h"
#include "game/SceneLoader.h"
#include "game/scenes/SettingsViewBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/NullDebugPanel.h"
#include "platform/services/NullTavrinGDPR.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "services/SoundManager.h"
#include "ui/EndViewsFixture.h"
#include "ui/UIToggleSwitch.h"
#include "ui/UIViewSettings.h"
#include "ui/UIViewTop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

/// Where a node is and how it is turned.
struct Pose {
    std::string Name;
    Vec3 Position;
    Quat Rotation;
    // Defaulted, so two poses match only if name, position and rotation all do. Comparing two
    // lists of poses also compares their length and order, so a node that appeared or vanished
    // shows up as well.
    bool operator==(const Pose&) const = default;
};

class SettingsViewTest : public EndViewsFixture {
protected:
    // The flag is static and the unlock test sets it to true, so it is cleared on both sides of a
    // test to keep one test's unlock out of another.
    SettingsViewTest() { UIViewSettings::DebugOpen = false; }
    ~SettingsViewTest() override { UIViewSettings::DebugOpen = false; }

    // Looks the instance up on each call, so after a scene reload it gives the new view; a
    // reference kept from before the reload would not.
    UIViewSettings& View() { return *UIViewSettings::Instance(); }
    /// The player presses the settings (pause) button of the top bar.
    void Pause() { UIViewTop::Instance()->SettingsButton->Click(); }
    /// The player presses the switch, as a finger does: down on it and up again.
    void Press(UIToggleSwitch& toggle) {
        // The point is worked out from the switch's bounds on screen, so the press goes through
        // the pointer input and not straight to the component. Each half gets a step of its own
        // for the engine to handle it.
        const Vec2 at = RectTransform::Of(toggle.Node()).ScreenBounds().Center();
        PointerDown(at.x, at.y);
        Step();
        PointerUp(at.x, at.y);
        Step();
    }
    // Local, to be compared with the switch's own OnX and OffX.
    float KnobX(UIToggleSwitch& toggle) { return toggle.ToggleIndicator->Node().LocalPosition().x; }
    /// Every body, every enemy and the claw's firing point.
    std::vector<Pose> Poses() {
        // Bodies come first, then enemies, then the player. A node that is both a body and an
        // enemy is listed twice, which does no harm because both lists of a comparison are built
        // the same way.
        std::vector<Pose> poses;
        auto add = [&](const SceneNode& node) {
            poses.push_back({node.Name(), node.Position(), node.Rotation()});
        };
        for (Rigidbody* body : GetScene().FindComponents<Rigidbody>())
            add(body->Node());
        for (EnemyController* enemy : GetScene().FindComponents<EnemyController>())
            add(enemy->Node());
        add(Manager().Player->Node());
        return poses;
    }
};

TEST_F(SettingsViewTest, PausingFreezesEnemiesBodiesAndTheClawAndClosingResumesExactly) {
    Load(3, 0);
    StartPlaying();
    Manager().ActivateEnemies();
    StepSeconds(0.5f);
    // The claw fired, and paused in flight.
    PointerDown(540, 700);
    // Ten steps of 8 pull the pointer from y 700 to 780, which is where it is then let go.
    for (int i = 1; i <= 10; ++i) {
        PointerMove(540, 700 + 8.0f * i);
        Step();
    }
    PointerUp(540, 780);
    Step(3);
    const PlayerState flying = Manager().Player->PlayerState;
    // The test is about a claw caught in flight, so it stops here if the shot has not started or
    // is already over.
    ASSERT_EQ(flying, PlayerState::Shooting);

    Pause();
    ASSERT_TRUE(UIViewSettings::IsOpen());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Manager().Player->Enabled());
    const std::vector<Pose> paused = Poses();
    // The player alone makes one entry, so this asks for at least two from bodies and enemies;
    // otherwise the comparisons below would prove little.
    ASSERT_GT(paused.size(), 2u);
    // A drag and a release over the play field, as if to aim and fire.
    PointerDown(300, 500);
    // The last move, at i = 19, is to (680, 690), and the release follows at (700, 700).
    for (int i = 0; i < 20; ++i) {
        PointerMove(300 + 20.0f * i, 500 + 10.0f * i);
        Step();
    }
    PointerUp(700, 700);
    StepSeconds(2.0f);
    EXPECT_EQ(Poses(), paused) << "nothing moved while paused";
    EXPECT_EQ(Manager().Player->PlayerState, flying);

    View().CloseButtons.back()->Click();
    EXPECT_FALSE(UIViewSettings::IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Manager().Player->Enabled());
    // Compared before any step, so closing itself must not move anything.
    EXPECT_EQ(Poses(), paused) << "play resumes from where it stopped";
    Step(5);
    EXPECT_NE(Poses(), paused) << "and goes on";
}

TEST_F(SettingsViewTest, VibrationSwitchedOffIsSavedAndShownOffWithoutASlide) {
    Load(2, 0, [](PlayerData& data) { data.Vibrate = true; });
    StartPlaying();
    Pause();
    UIToggleSwitch& vibrate = *View().VibrateButton;
    EXPECT_TRUE(vibrate.IsOn());
    // No step has run since the view opened, so the knob must have been placed and not slid there.
    EXPECT_EQ(KnobX(vibrate), vibrate.OnX) << "shown at once";

    Press(vibrate);
    EXPECT_FALSE(vibrate.IsOn());
    EXPECT_FALSE(Record().Vibrate);
    // The two steps inside Press are too few to finish the slide, so the knob must still be on its
    // way.
    EXPECT_NE(KnobX(vibrate), vibrate.OffX) << "a press slides the knob";
    // The time scale is 0 here: a slide driven by scaled time would never arrive. The extra 0.05 s
    // makes sure the end has passed.
    StepSeconds(UIToggleSwitch::SLIDE_SECONDS + 0.05f);
    EXPECT_EQ(KnobX(vibrate), vibrate.OffX) << "on real time, while the game is paused";
    // Record() already holds the new value while the stored copy keeps the old one until the view
    // closes.
    EXPECT_TRUE(Saved().Vibrate) << "written when the view closes";

    UIViewSettings::Close();
    EXPECT_FALSE(Saved().Vibrate);
    // Turned on elsewhere meanwhile, then off again: the view shows what it finds, at once.
    vibrate.Set(true);
    Pause();
    // The record still says off, and opening the view follows it over the state just set on the
    // switch. With no step in between, the knob has to be there already.
    EXPECT_FALSE(vibrate.IsOn());
    EXPECT_EQ(KnobX(vibrate), vibrate.OffX);
    EXPECT_EQ(vibrate.BackgroundImage->GetSprite().Name, vibrate.OffBgSprite.Name);
}

TEST_F(SettingsViewTest, TheSoundSwitchIsThePlayersSoundSetting) {
    Load(2, 0);
    StartPlaying();
    ASSERT_TRUE(SoundManager::IsOn());
    Pause();
    Press(*View().SoundButton);
    EXPECT_FALSE(SoundManager::IsOn());
    UIViewSettings::Close();
    // Changed behind the closed view, so the switch can only be right if opening reads the setting
    // again.
    SoundManager::SetOn(true);
    Pause();
    EXPECT_TRUE(View().SoundButton->IsOn());
}

TEST_F(SettingsViewTest, TheHiddenButtonUnlocksTheDebugPanelAtItsThresholdForTheWholeRun) {
    Load(2, 0);
    StartPlaying();
    auto& panel = Services::Recorder<NullDebugPanel>();
    Pause();
    // With a threshold of 1 the loop below would not click at all, and the check after it would
    // mean nothing.
    ASSERT_GT(View().UnlockTaps, 1);
    // Stops one short of the threshold: for a threshold of 5 it clicks 4 times.
    for (int i = 1; i < View().UnlockTaps; ++i)
        View().DebugButton->Click();
    EXPECT_EQ(panel.Calls.Count("Open"), 0) << "below the threshold nothing opens";
    View().DebugButton->Click();
    EXPECT_EQ(panel.Calls.Count("Open"), 1) << "the threshold tap opens it";
    EXPECT_TRUE(UIViewSettings::DebugOpen);
    View().DebugButton->Click();
    EXPECT_EQ(panel.Calls.Count("Open"), 2) << "then each tap does";

    UIViewSettings::Close();
    SceneLoader::Instance().ReloadScene();
    ASSERT_TRUE(RunUntilReloaded());
    EXPECT_EQ(View().TapCount, 0) << "the count belongs to the scene";
    Pause();
    // One tap on a fresh count is below the threshold, so it is the static DebugOpen flag that
    // lets the panel open.
    View().DebugButton->Click();
    EXPECT_EQ(panel.Calls.Count("Open"), 3) << "the unlock outlives the scene";
}

struct ConsentCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    UserStatus Status;
    bool Shown;
};

class SettingsConsentTest : public SettingsViewTest,
                            public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(SettingsConsentTest, TheConsentButtonShowsOnlyWhereConsentApplies) {
    Load(2, 0);
    StartPlaying();
    // The status comes after the scene is loaded and before the view opens, so the button cannot
    // be settled when the view is built.
    Services::Recorder<NullTavrinGDPR>().Initialize(GetParam().Status);
    Pause();
    EXPECT_EQ(View().GDPRButton->Node().ActiveSelf(), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Statuses, SettingsConsentTest,
                         ::testing::Values(ConsentCase{"Applies", UserStatus::Applies, true},
                                           ConsentCase{"NotSet", UserStatus::NotSet, false},
                                           ConsentCase{"DoesNotApply", UserStatus::DoesNotApply,
                                                       false},
                                           ConsentCase{"Unknown", UserStatus::Unknown, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsViewTest, EachConsentClickAsksForTheDialogOnceHoweverOftenTheViewOpened) {
    Load(2, 0);
    StartPlaying();
    auto& gdpr = Services::Recorder<NullTavrinGDPR>();
    gdpr.Initialize(UserStatus::Applies);
    // If each opening added another click handler, the four openings here would make every click
    // ask four times, and the count at the end would be 8 instead of 2.
    for (int i = 0; i < 3; ++i) {
        Pause();
        UIViewSettings::Close();
    }
    Pause();
    View().GDPRButton->Click();
    gdpr.CloseDialog();
    View().GDPRButton->Click();
    EXPECT_EQ(gdpr.Calls.Count("Show"), 2);
}

TEST_F(SettingsViewTest, EscapeOpensAndClosesThePauseWhereTheSettingsButtonIs) {
    Load(2, 0);
    StartPlaying();
    // The key is only queued here; the step after it delivers it.
    GetEngine().GetInput().QueueKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(UIViewSettings::IsOpen());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    GetEngine().GetInput().QueueKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(UIViewSettings::IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    UIViewTop::Instance()->ToggleShopButtons(false);
    GetEngine().GetInput().QueueKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(UIViewSettings::IsOpen()) << "no settings button, no pause";
}

TEST_F(SettingsViewTest, ASceneUnloadedWhilePausedDoesNotLeaveTheGameFrozen) {
    Load(2, 0);
    StartPlaying();
    Pause();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // Reloaded with the view still open. Nothing here closes it, so the reload itself has to bring
    // the time scale back to 1.
    SceneLoader::Instance().ReloadScene();
    ASSERT_TRUE(RunUntilReloaded());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(UIViewSettings::IsOpen());
}

} // namespace
} // namespace clawline::test
