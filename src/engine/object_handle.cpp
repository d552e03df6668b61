#include "engine/object_handle.h"

#include <cassert>

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

ObjectHandle ObjectRegistry::Register(GameObject* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& slot = slots[index];
    slot.object = object;
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectHandle handle) {
    auto& slots = Slots();
    assert(Resolve(handle) != nullptr);
    if (Resolve(handle) == nullptr) return;
    Slot& slot = slots[handle.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(handle.index);
}

std::size_t ObjectRegistry::LiveCount() {
    std::size_t n = 0;
    for (const Slot& s : Slots()) n += s.object != nullptr;
    return n;
}

}  // namespace engine
