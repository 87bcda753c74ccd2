#pragma once

#include "player/SkinType.h"

#include <string>
#include <vector>

namespace clawline {

/// Everything that outlives a run of the app. Field order is the key order of the save file.
class PlayerData final {
public:
    /// Entries in the claw's colour table; `CurrentColor` indexes it.
    static constexpr int COLOR_COUNT = 10;
    /// Health of the claw at the start of every stage.
    static constexpr int MAX_HEALTH = 3;

    PlayerData();

    int LaunchCount = 0;
    /// Progress towards the next skin unlock, 0..1.
    float UnlockProgress = 0;
    SkinType CurrentSkin = SkinType::Default;
    /// Owned skins in the order they were gained.
    std::vector<SkinType> UnlockedSkins;
    /// Colour switches since the last one paid by a rewarded video.
    int ColorsSwitched = 0;
    int CurrentColor = 0;
    /// The claw's health at the start of the next level, carried through a stage.
    int CurrentHealth = 0;
    /// Kills since the end-of-level view last showed them.
    int CurrentKills = 0;
    int CurrentWorld = 0;
    /// Running level number over the whole game (analytics and thresholds use it).
    int TotalLevel = 0;
    int TotalStage = 0;
    int CurrentLevel = 0;
    int CurrentStage = 0;
    /// Failed attempts at the current level.
    int LevelAttempt = 0;
    int Currency = 0;
    int LaunchPower = 0;
    bool Vibrate = false;
    /// UTC date and time of the last retention check; empty when never set.
    std::string LastLogin;
    std::string InstallTime;
    int RewardedWatched = 0;
};

} // namespace clawline
