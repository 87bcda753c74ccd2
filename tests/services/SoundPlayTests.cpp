/*
 * Plays short stretches of the game and compares the sounds asked of the audio recorder, by name
 * and in order. Heard() reads the recorded calls and empties the record, so a comparison covers
 * the time since the last one, and a bare call throws away what the setup caused. The test on the
 * shipped level works the other way: it leaves the record alone and reads all of it at the end.
 */
#include "economy/CurrencyManager.h"
#include "enemies/EnemyFixture.h"
#include "enemies/Throwable.h"
#include "game/levels/LevelData.h"
#include "game/states/GameStateMgr.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/NullAudio.h"
#include "platform/services/Services.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

using Sounds = std::vector<std::string>;

/// The game's sounds where they happen, on the playfield of one plain level with play started.
class SoundPlayTest : public EnemyFixture {
protected:
    /// The sounds played since the last call, by name.
    Sounds Heard() {
        Sounds names;
        // Cuts the name out of the recorded call: "Play(fire)" has 10 characters, so 5 are skipped
        // and 10 - 6 = 4 are kept, giving "fire".
        for (const std::string& call : Services::Recorder<NullAudio>().Calls.Of("Play"))
            names.push_back(call.substr(5, call.size() - 6));
        // Empties the whole record, not just the Play calls, so read anything else of interest
        // first.
        Services::Recorder<NullAudio>().Calls.Clear();
        return names;
    }
};

TEST_F(SoundPlayTest, AShotAGrabAThrowAndTheHitItLandsAreHeardAsTheyHappen) {
    Heard();
    Rigidbody& crate = Crate(Ahead(3), &LevelNode(0));
    EnemyController& enemy = Tough({0, 0, 5}, 3);
    Tap();
    EXPECT_EQ(Heard(), (Sounds{"fire", "whip"}));
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    ASSERT_EQ(Claw().HookedObject.Get(), &crate);
    EXPECT_EQ(Heard(), Sounds{"grab"});
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    EXPECT_EQ(Heard(), Sounds{}) << "nothing on the way home";

    // The same tap as before, but the claw now holds the crate, so it throws.
    Tap();
    EXPECT_EQ(Heard(), Sounds{"throw"}) << "a throw, not a shot";
    // The first loss of health marks the moment of impact, and the sound must be on record by
    // then.
    ASSERT_TRUE(GetEngine().RunUntil([&] { return enemy.Health < 3; }, 60))
        << "the crate flies into the enemy";
    EXPECT_EQ(Heard(), Sounds{"hit"});
}

TEST_F(SoundPlayTest, OnlyAHitThatCountsIsHeard) {
    EnemyController& enemy = Tough({0, 0, 8});
    SceneNode& unarmed = Hitter({0, 1, 7});
    // A Throwable that is not activated makes this hit one that does not count.
    unarmed.AddComponent<Throwable>().Activated = false;
    Heard();
    enemy.ApplyDamage(unarmed, 1);
    EXPECT_EQ(Heard(), Sounds{});
    enemy.ApplyDamage(Hitter({0, 1, 6}), 1);
    EXPECT_EQ(Heard(), Sounds{"hit"});
}

TEST_F(SoundPlayTest, APunchIsHeardWhenItLandsAndNotOnceTheLevelIsOver) {
    Walker({0, 1.5f, 3.4f}, 0.0f).Activate();
    Heard();
    // Pins the sound to the landing and not to the start of the swing: silence up to 0.8, the
    // punch by 0.9. Changing the walker's attack timing moves this window.
    Run(0.8f);
    EXPECT_EQ(Heard(), Sounds{}) << "the fist is still on its way";
    Run(0.1f);
    EXPECT_EQ(Heard(), Sounds{"punch"});

    Manager().PlayerLose();
    EXPECT_EQ(Heard(), Sounds{"loss"});
    Manager().PlayerLose();
    // More than three times what the first punch needed, so a further one would have had time to
    // land.
    Run(3.0f);
    EXPECT_EQ(Heard(), Sounds{}) << "one loss, and punches at a lost claw land on nothing";
}

TEST_F(SoundPlayTest, TheWinOfTheStagesLastLevelIsHeardBeforeItsCoins) {
    Heard();
    Manager().EndLevel();
    Run(0.5f);
    EXPECT_EQ(Heard(), (Sounds{"level_clear", "coin"}));
}

TEST_F(SoundPlayTest, CoinsChimeOnlyWhenTheBalanceGrows) {
    struct Case {
        BankTransaction Type;
        int Balance;
        int Amount;
        bool Chimes;
    };
    // The sound follows the balance and not the call: giving 25 to an empty purse raises it, while
    // giving 0, or 5 at MAX_CURRENCY, does not. Use lowers the balance and CanUse leaves it alone.
    for (Case c :
         {Case{BankTransaction::Give, 0, 25, true}, Case{BankTransaction::Give, 0, 0, false},
          Case{BankTransaction::Give, PersistentData::MAX_CURRENCY, 5, false},
          Case{BankTransaction::Use, 50, 10, false},
          Case{BankTransaction::CanUse, 50, 10, false}}) {
        Record().Currency = c.Balance;
        Heard();
        CurrencyManager::Transaction(c.Type, c.Amount);
        EXPECT_EQ(Heard(), c.Chimes ? Sounds{"coin"} : Sounds{})
            << static_cast<int>(c.Type) << " " << c.Balance << " " << c.Amount;
    }
}

// Repeats a shot, a grab, a throw, a payment and a win, which sound in the tests above. The
// recorder must see no Play call at all, so muting the output alone would not pass.
TEST_F(SoundPlayTest, WithTheSwitchOffNothingIsAskedFor) {
    SoundManager::SetOn(false);
    Crate(Ahead(3), &LevelNode(0));
    Heard();
    Tap();
    ASSERT_TRUE(RunUntilState(PlayerState::Retracting));
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming));
    Tap();
    CurrencyManager::Transaction(BankTransaction::Give, 10);
    Manager().EndLevel();
    EXPECT_EQ(Heard(), Sounds{});
}

/// The first shipped level as a player meets it, heard: two pulls to the exit and the win.
class ShippedSoundTest : public ClawFixture {};

TEST_F(ShippedSoundTest, TheFirstLevelIsHeardShotByShot) {
    LoadGameScene();
    GameStateMgr& states = GameStateMgr::Instance();
    ASSERT_TRUE(GetEngine().RunUntil(
        [&] { return states.CurrentState == &GameStateMgr::MenuState && !states.InTransition(); },
        600));
    // This press leaves the menu and stays down to become the aim, so AimAt and Release follow
    // without another one. The second shot needs its own press.
    PointerDown(270, 480);
    ASSERT_TRUE(
        GetEngine().RunUntil([&] { return Claw().PlayerState == PlayerState::Aiming; }, 60));
    LevelData& level = *Manager().CurrentLevel;
    SceneNode* pull = nullptr;
    for (SceneNode* child : level.Node().Children())
        if (child->CompareTag("Pull")) pull = child;
    ASSERT_NE(pull, nullptr);

    ASSERT_TRUE(AimAt(pull->Position()));
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Aiming, 180));
    PointerDown(270, 480);
    Step();
    ASSERT_TRUE(AimAt(level.Exit->Find("Pull")->Position()));
    Release();
    ASSERT_TRUE(RunUntilState(PlayerState::Exit, 120));
    ASSERT_TRUE(RunUntilState(PlayerState::Inactive, 300));
    // Two shots of fire, whip and pull, then the win. The record was not cleared on the way, so
    // this also shows that the menu and its press are silent.
    EXPECT_EQ(Services::Recorder<NullAudio>().Calls.Of("Play"),
              (Sounds{"Play(fire)", "Play(whip)", "Play(pull)", "Play(fire)", "Play(whip)",
                      "Play(pull)", "Play(level_clear)"}));
}

} // namespace
} // namespace clawline::test
