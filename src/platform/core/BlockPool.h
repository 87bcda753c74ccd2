#pragma once

#include <cstddef>

namespace clawline {

/// Where the objects made and freed in numbers live: the frames of routines (an enemy's
/// attack, the exit's delay, started during play), scene nodes and components (a whole stage
/// torn down and built again at every load). A freed piece goes on a list of its size class and
/// the next object of that size takes it back; new pieces are cut from large blocks, so the
/// heap is touched once per block, not once per object. Pieces larger than the biggest class
/// go to the heap as before. Classes opt in with their own operator new and delete.
class BlockPool final {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* piece, std::size_t size) noexcept;

    /// Bytes of the size classes: a piece takes the smallest class it fits.
    static constexpr std::size_t GRAIN = 64;
    static constexpr std::size_t LARGEST = 4096;
    /// Bytes of each block pieces are cut from.
    static constexpr std::size_t BLOCK = 256 * 1024;
};

} // namespace clawline
