#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace clawline {

/// The game's sounds, each made in code at start-up.
enum class SoundEffect {
    Fire,       ///< the claw fires: a snap
    Whip,       ///< the chain whips out with the shot
    Grab,       ///< the claw catches something: a clank
    Pull,       ///< the claw anchors and pulls: a zip
    Throw,      ///< what the claw held flies: a whoosh
    Hit,        ///< an enemy is hurt: a thud
    Punch,      ///< an enemy's punch lands on the claw
    Explosion,  ///< a bomb goes off: a boom
    Coin,       ///< coins are paid: a chime
    Click,      ///< a button is tapped
    LevelClear, ///< a level is won
    Loss,       ///< a level is lost
};

inline constexpr std::array<SoundEffect, 12> ALL_SOUND_EFFECTS{
    SoundEffect::Fire,  SoundEffect::Whip,  SoundEffect::Grab,       SoundEffect::Pull,
    SoundEffect::Throw, SoundEffect::Hit,   SoundEffect::Punch,      SoundEffect::Explosion,
    SoundEffect::Coin,  SoundEffect::Click, SoundEffect::LevelClear, SoundEffect::Loss,
};

/// The name the audio service knows the sound by ("fire", "level_clear", ...).
constexpr std::string_view ToString(SoundEffect effect) {
    constexpr std::array<std::string_view, ALL_SOUND_EFFECTS.size()> names{
        "fire",  "whip",      "grab", "pull",  "throw",       "hit",
        "punch", "explosion", "coin", "click", "level_clear", "loss",
    };
    const auto index = static_cast<std::size_t>(effect);
    return index < names.size() ? names[index] : "unknown";
}

} // namespace clawline
