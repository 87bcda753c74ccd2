/*
 * Gives scene objects a slot in one shared table and turns ids back into pointers. The constructor
 * reuses a freed slot or appends one and copies its generation into the id, the destructor empties
 * the slot and raises the generation, and Resolve returns the pointer only while both generations
 * agree.
 */
#include "platform/scene/Object.h"

#include "platform/core/Assert.h"

#include <vector>

namespace clawline {

namespace {

struct Slot {
    Object* Ptr = nullptr;
    std::uint32_t Generation = 1;
};

struct Registry {
    std::vector<Slot> Slots{Slot{}}; // slot 0 stays empty
    std::vector<std::uint32_t> Free;
    std::uint32_t Live = 0;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

} // namespace

Object::Object() {
    Registry& r = Reg();
    std::uint32_t index;
    if (!r.Free.empty()) {
        index = r.Free.back();
        r.Free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.Slots.size());
        r.Slots.push_back(Slot{});
    }
    r.Slots[index].Ptr = this;
    _id = ObjectId{index, r.Slots[index].Generation};
    ++r.Live;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& slot = r.Slots[_id.Index];
    CLAW_ASSERT(slot.Ptr == this, "object registry out of step");
    slot.Ptr = nullptr;
    // An object in slot 5 at generation 1 leaves 2 behind, so its old id cannot match the next
    // object there.
    ++slot.Generation;
    r.Free.push_back(_id.Index);
    --r.Live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.Index == 0) return nullptr;
    Registry& r = Reg();
    if (id.Index >= r.Slots.size()) return nullptr;
    const Slot& slot = r.Slots[id.Index];
    return slot.Generation == id.Generation ? slot.Ptr : nullptr;
}

std::uint32_t Object::LiveCount() {
    return Reg().Live;
}

} // namespace clawline
