#pragma once

namespace clawline {

/// The claw's state: what input does and how the claw moves.
enum class PlayerState {
    Inactive = 0,
    Aiming = 1,
    Shooting = 2,
    Retracting = 3,
    Pulling = 4,
    Exit = 5,
};

} // namespace clawline
