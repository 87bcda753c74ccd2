#pragma once

#include "enemies/EnemyLook.h"
#include "game/levels/LevelDefs.h"

namespace clawline {

/// The look of each kind of enemy a level can place: colour tells the kind at a glance, and
/// each carries a piece of gear that says what it does.
class EnemyKinds final {
public:
    EnemyKinds() = delete;

    static EnemyLook Look(EnemyKind kind);
};

} // namespace clawline
