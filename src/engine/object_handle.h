#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/slot_map.h"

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
        GameObject* const* object = Slots().Get({handle.index, handle.generation});
        return object ? *object : nullptr;
    }
    static bool IsAlive(ObjectHandle handle) { return Resolve(handle) != nullptr; }
    static std::size_t LiveCount() { return Slots().size(); }

private:
    static SlotMap<GameObject*>& Slots();
};

}  // namespace engine
