#pragma once

#include "platform/core/ColorRGBA.h"

#include <string>

namespace clawline {

/// What sets one kind of enemy apart at a glance, beyond its colour.
enum class EnemyGear {
    None,
    /// Boxing gloves: it punches where it stands.
    Gloves,
    /// A headband with flying tails: it runs.
    Headband,
    /// A helmet over the shield.
    Helmet,
    /// Goggles pushed up on the brow, with the launcher.
    Goggles,
    /// Spiked shoulder pads and a gold star: the boss's rank.
    Rank,
    /// A cap and a heart on the chest: a friend.
    Cap,
};

/// How an enemy is to look when it is built.
struct EnemyLook {
    std::string Name = "Enemy";
    /// The body's colour (the kind's colour); the body greys when the enemy goes limp.
    ColorRGBA Body{0.91f, 0.29f, 0.24f, 1.0f};
    EnemyGear Gear = EnemyGear::None;
    /// Carries a shield on the left forearm, a grabbable Shield.
    bool Shield = false;
    /// Shoulders a rocket launcher.
    bool RocketLauncher = false;
    /// Wears a grabbable crown.
    bool Crown = false;
    /// A friendly character: its loss loses the level.
    bool Friend = false;
    float Scale = 1.0f;
};

} // namespace clawline
