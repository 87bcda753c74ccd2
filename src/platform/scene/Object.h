#pragma once

#include "platform/core/BlockPool.h"

#include <cstdint>

namespace clawline {

/// Generation-checked identity of a live scene object. Index 0 is never used, so a
/// default-constructed id reads as "no object".
struct ObjectId {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return Index != 0; }
};

/// Base of everything a Ref<T> can point at (nodes and components). Every object has a slot in
/// one registry; freeing the object bumps the slot's generation, so stale handles read as empty
/// without owning anything.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    /// Destroy has been requested; the object is freed at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    /// The live object with this id, or null once it has been freed.
    static Object* Resolve(ObjectId id);
    /// Number of live objects, for leak checks in tests.
    static std::uint32_t LiveCount();

    // Nodes and components come and go by the thousand with every scene load: they live in the
    // block pool, where a stage built again takes back what the last one freed.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* object, std::size_t size) noexcept {
        BlockPool::Free(object, size);
    }

protected:
    void MarkDestroyPending() { _destroyPending = true; }

private:
    ObjectId _id;
    bool _destroyPending = false;
};

} // namespace clawline
