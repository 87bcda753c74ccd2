#pragma once

namespace clawline {

/// What the claw is pointing at, as the crosshair shows it.
enum class RaycastState {
    None = 0,
    Grab = 1,
    Pull = 2,
    /// An object is held: the next release throws it.
    Launch = 3,
    /// The claw is out, or play is not running: nothing to aim at.
    Shooting = 4,
    /// An enemy that cannot be grabbed.
    NoGrab = 5,
};

/// Number of RaycastState values.
inline constexpr int RAYCAST_STATE_COUNT = 6;

} // namespace clawline
