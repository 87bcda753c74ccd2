#pragma once

#include <cstdint>

namespace clawline {

/// One PCG32 sequence of its own. The game's draws go through Random; a service that must not
/// shift the game's sequence (the simulated ad network) draws from a stream seeded from the
/// game's seed instead, so a run still replays from its seed alone.
class RandomStream final {
public:
    explicit RandomStream(std::uint64_t seed = 0) { Reset(seed); }

    void Reset(std::uint64_t seed);
    std::uint64_t Seed() const { return _seed; }
    std::uint64_t State() const { return _state; }
    /// Raw 32 bits.
    std::uint32_t NextUInt();
    /// Float in [0, 1], both ends included.
    float Value();
    /// Integer in [min, max): max itself is never returned; min when max <= min.
    int Range(int min, int max);

private:
    std::uint64_t _seed = 0;
    std::uint64_t _state = 0;
};

} // namespace clawline
