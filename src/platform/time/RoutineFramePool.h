#pragma once

#include <cstddef>

namespace clawline {

/// Where the frames of routines (C++20 coroutines) live. A routine started during play (an
/// enemy's attack, the exit's delay) would otherwise take its frame from the heap every time;
/// here a freed frame goes on a list of its size class and the next routine of that size takes
/// it back. New frames are cut from large blocks, so the heap is touched once per block, not
/// once per routine. Frames larger than the biggest class go to the heap as before.
class RoutineFramePool final {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;

    /// Bytes of the size classes: a frame takes the smallest class it fits.
    static constexpr std::size_t GRAIN = 64;
    static constexpr std::size_t LARGEST = 4096;
    /// Bytes of each block frames are cut from.
    static constexpr std::size_t BLOCK = 256 * 1024;
};

} // namespace clawline
