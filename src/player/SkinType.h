#pragma once

namespace clawline {

/// The claw skins; the value is the skin's child index under the claw's skin parent and the
/// number kept in the save file.
enum class SkinType {
    Default = 0,
    SpikeBall = 1,
    Magnet = 2,
    MeatHook = 3,
    Hand = 4,
    BearTrap = 5,
    Drill = 6,
    Blade = 7,
    Teeth = 8,
    Unicorn = 9,
    Chainsaw = 10,
    Cactus = 11,
    Swordfish = 12,
    Plunger = 13,
};

/// Number of SkinType values.
inline constexpr int SKIN_TYPE_COUNT = 14;

} // namespace clawline
