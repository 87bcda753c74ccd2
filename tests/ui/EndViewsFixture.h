#pragma once

#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AdNetwork.h"

#include <functional>
#include <string>
#include <vector>

namespace clawline {
class NullAdNetwork;
}

namespace clawline::test {

/// The whole game scene over a catalogue of one stage, in English, with the ad manager up and
/// its network answering as tests say: play is started through the menu as a player's first
/// touch does, and stages are won and lost through the game manager.
class EndViewsFixture : public GameFixture {
protected:
    EndViewsFixture();
    ~EndViewsFixture() override;

    /// Builds the scene over one stage of `levels` levels at the saved level, after `setup` has
    /// changed the record. The menu has not had its first frame yet.
    void Load(int levels, int currentLevel, const std::function<void(PlayerData&)>& setup = {});
    /// From the menu to a started level.
    void StartPlaying();
    /// Plays the stage's last level to its end; the end-of-level view opens.
    void WinStage(int health = PlayerData::MAX_HEALTH);
    /// Loses the level being played; the end state opens its view.
    void LoseLevel();
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        return GetEngine().RunUntil(condition, maxFrames);
    }
    /// Runs until the scene has been built again.
    bool RunUntilReloaded();

    GameManager& Manager() { return GameManager::Instance(); }
    /// The player record as the next process would read it.
    PlayerData Saved() {
        PlayerData live = Record();
        PersistentData::ResetForTesting();
        PersistentData::Load();
        PlayerData saved = Record();
        PersistentData::PlayerData() = live;
        return saved;
    }
    NullAdNetwork& Ads();
    /// The rewarded video watched to its end: its reward is paid.
    void PayReward();
    /// The rewarded placements asked for so far, in order.
    std::vector<std::string> RewardedShown();
    /// The haptic presets played so far, in order.
    std::vector<std::string> Haptics();

private:
    PhysicsWorld _physics;
    std::vector<WorldData> _worlds;
    Ref<GameManager> _manager;
};

} // namespace clawline::test
