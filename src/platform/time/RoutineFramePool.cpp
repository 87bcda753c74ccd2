#include "platform/time/RoutineFramePool.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A frame on a free list is poisoned past its link, so a routine used after its end is still
// caught in the sanitizer build although its memory never goes back to the heap.
#define CLAW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CLAW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CLAW_POISON(p, n) ((void)(p), (void)(n))
#define CLAW_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace clawline {

namespace {

constexpr std::size_t CLASSES = RoutineFramePool::LARGEST / RoutineFramePool::GRAIN;

struct FreeFrame {
    FreeFrame* Next;
};

/// Never destroyed: a routine still held by a static at exit frees its frame after every
/// other static has gone. The blocks stay reachable from here, so leak checkers stay quiet.
struct Pool {
    std::mutex Lock;
    std::array<FreeFrame*, CLASSES> Free{};
    std::byte* Cursor = nullptr;
    std::size_t Left = 0;
    FreeFrame* Blocks = nullptr; ///< every block, linked through its first bytes
};

Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + RoutineFramePool::GRAIN - 1) / RoutineFramePool::GRAIN - 1;
}

} // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (size == 0 || size > LARGEST) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t cls = ClassOf(size);
    std::lock_guard lock(pool.Lock);
    const std::size_t bytes = (cls + 1) * GRAIN;
    if (FreeFrame* frame = pool.Free[cls]) {
        CLAW_UNPOISON(frame, bytes);
        pool.Free[cls] = frame->Next;
        return frame;
    }
    if (pool.Left < bytes) {
        auto* block = static_cast<std::byte*>(::operator new(BLOCK));
        auto* link = reinterpret_cast<FreeFrame*>(block);
        link->Next = pool.Blocks;
        pool.Blocks = link;
        // The first grain holds the link; frames start after it, aligned as new aligns.
        pool.Cursor = block + GRAIN;
        pool.Left = BLOCK - GRAIN;
    }
    void* frame = pool.Cursor;
    pool.Cursor += bytes;
    pool.Left -= bytes;
    return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > LARGEST) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t cls = ClassOf(size);
    std::lock_guard lock(pool.Lock);
    auto* free = static_cast<FreeFrame*>(frame);
    free->Next = pool.Free[cls];
    pool.Free[cls] = free;
    CLAW_POISON(static_cast<std::byte*>(frame) + sizeof(FreeFrame),
                (cls + 1) * GRAIN - sizeof(FreeFrame));
}

} // namespace clawline
