#pragma once

#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <cstdint>

namespace clawline {

/// The game's one seeded generator (PCG32): a seed and an input recording replay a run
/// exactly, on every standard library, because no std distribution is involved.
class Random final {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 0x5eed'c1a3ULL;

    static void SetSeed(std::uint64_t seed);
    static std::uint64_t Seed();
    /// Integer in [min, max): max itself is never returned; min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    static Vec3 InsideUnitSphere();
    static Vec2 InsideUnitCircle();
    static Vec3 OnUnitSphere();
    /// Raw 32 bits, for hashing and tests.
    static std::uint32_t NextUInt();
    /// Generator state, so a state hash can include where the sequence stands.
    static std::uint64_t State();
};

} // namespace clawline
