#include "platform/core/BlockPool.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A piece on a free list is poisoned past its link, so an object used after its end is still
// caught in the sanitizer build although its memory never goes back to the heap.
#define CLAW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CLAW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CLAW_POISON(p, n) ((void)(p), (void)(n))
#define CLAW_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace clawline {

namespace {

constexpr std::size_t CLASSES = BlockPool::LARGEST / BlockPool::GRAIN;

struct FreePiece {
    FreePiece* Next;
};

/// Never destroyed: an object still held by a static at exit is freed after every other static
/// has gone. The blocks stay reachable from here, so leak checkers stay quiet.
struct Pool {
    std::mutex Lock;
    std::array<FreePiece*, CLASSES> Free{};
    std::byte* Cursor = nullptr;
    std::size_t Left = 0;
    FreePiece* Blocks = nullptr; ///< every block, linked through its first bytes
};

Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + BlockPool::GRAIN - 1) / BlockPool::GRAIN - 1;
}

} // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size == 0 || size > LARGEST) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t cls = ClassOf(size);
    std::lock_guard lock(pool.Lock);
    const std::size_t bytes = (cls + 1) * GRAIN;
    if (FreePiece* piece = pool.Free[cls]) {
        CLAW_UNPOISON(piece, bytes);
        pool.Free[cls] = piece->Next;
        return piece;
    }
    if (pool.Left < bytes) {
        auto* block = static_cast<std::byte*>(::operator new(BLOCK));
        auto* link = reinterpret_cast<FreePiece*>(block);
        link->Next = pool.Blocks;
        pool.Blocks = link;
        // The first grain holds the link; pieces start after it, aligned as new aligns.
        pool.Cursor = block + GRAIN;
        pool.Left = BLOCK - GRAIN;
    }
    void* piece = pool.Cursor;
    pool.Cursor += bytes;
    pool.Left -= bytes;
    return piece;
}

void BlockPool::Free(void* piece, std::size_t size) noexcept {
    if (!piece) return;
    if (size == 0 || size > LARGEST) {
        ::operator delete(piece);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t cls = ClassOf(size);
    std::lock_guard lock(pool.Lock);
    auto* free = static_cast<FreePiece*>(piece);
    free->Next = pool.Free[cls];
    pool.Free[cls] = free;
    CLAW_POISON(static_cast<std::byte*>(piece) + sizeof(FreePiece),
                (cls + 1) * GRAIN - sizeof(FreePiece));
}

} // namespace clawline
