/*
 * Checks that vibration requests reach the recorded haptics service as the matching calls while
 * the player's Vibrate setting is on, and that nothing gets through while it is off. Both tests
 * set the flag first, then run the same requests and compare the whole call log.
 */
#include "economy/EffectMgr.h"
#include "game/GameFixture.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace clawline::test {
namespace {

class EffectMgrTest : public GameFixture {
protected:
    /// Every strength, then the plain vibration, as the game asks for them.
    std::vector<std::string> PlayEverything() {
        // The cast makes a value that matches none of the named strengths. It must add no call, so
        // six requests leave five entries in the log.
        for (VibrateType type : {VibrateType::Selection, VibrateType::Light, VibrateType::Medium,
                                 VibrateType::Heavy, static_cast<VibrateType>(7)})
            EffectMgr::HapticVibrate(type);
        EffectMgr::Vibrate();
        return Services::Recorder<NullHaptics>().Calls.Calls();
    }
};

TEST_F(EffectMgrTest, EachStrengthPlaysItsPresetWhileVibrationIsOn) {
    PersistentData::PlayerData().Vibrate = true;
    EXPECT_EQ(PlayEverything(),
              (std::vector<std::string>{"Play(Selection)", "Play(LightImpact)",
                                        "Play(MediumImpact)", "Play(HeavyImpact)", "Vibrate()"}))
        << "a value outside the strengths plays nothing";
}

TEST_F(EffectMgrTest, VibrationSwitchedOffSilencesEverything) {
    PersistentData::PlayerData().Vibrate = false;
    EXPECT_TRUE(PlayEverything().empty());
}

} // namespace
} // namespace clawline::test
