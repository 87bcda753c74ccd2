#pragma once

namespace clawline {

/// What an enemy is doing: walkers come forward, runners flee, shield and rocket bearers stand.
enum class EnemyState {
    Idle = 0,
    MoveForward = 1,
    MoveBack = 2,
    Shield = 3,
    Rocket = 4,
};

} // namespace clawline
