#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

// A generational handle: {slot, generation}. Once the object is gone its slot's generation moves
// on, so an old handle reads as absent even when the slot holds a new object.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectHandle&) const = default;
};

// The engine's registry of live objects. Main thread only.
class ObjectRegistry {
public:
    static ObjectHandle Register(GameObject* object);
    static void Unregister(ObjectHandle handle);
    static GameObject* Resolve(ObjectHandle handle) {
        auto& s = Slots();
        if (handle.generation == 0 || handle.index >= s.size()) return nullptr;
        const Slot& slot = s[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static bool IsAlive(ObjectHandle handle) { return Resolve(handle) != nullptr; }
    static std::size_t LiveCount();

private:
    struct Slot {
        GameObject* object = nullptr;
        uint32_t generation = 0;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

}  // namespace engine
