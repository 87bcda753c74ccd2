#pragma once

namespace clawline {

/// Where the current stage run stands.
enum class LevelState {
    /// The scene has loaded; play has not started.
    Waiting = 0,
    /// The claw has been activated at least once.
    Started = 1,
    /// The stage is completed.
    Win = 2,
    /// The player lost.
    Lose = 3,
};

} // namespace clawline
