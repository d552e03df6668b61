#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/slot_map.h"

namespace engine {

class GameObject;

// A generational handle: {slot, generation} in the registry of the engine that made the object,
// and that registry's own {slot, generation}, as Box2D's ids carry their world. Once the object is
// gone its slot's generation moves on, and once its engine is gone so does the registry's, so an
// old handle reads as absent even when either slot holds something new.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    uint32_t registry = 0;
    uint32_t registryGeneration = 0;
    bool operator==(const ObjectHandle&) const = default;
};

// The live objects of one engine, which owns it. Main thread only.
class ObjectRegistry {
public:
    ObjectRegistry();
    ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    ObjectHandle Register(GameObject* object);
    void Unregister(ObjectHandle handle);
    // The object of a handle of this registry; none when it is gone or the handle is another's.
    GameObject* Find(ObjectHandle handle) const {
        if (handle.registry != self_.index || handle.registryGeneration != self_.generation) return nullptr;
        return Find(handle.index, handle.generation);
    }
    // The object in slot `index` of this registry while the slot's generation is `generation`.
    GameObject* Find(uint32_t index, uint32_t generation) const {
        GameObject* const* object = slots_.Get({index, generation});
        return object ? *object : nullptr;
    }
    std::size_t LiveCount() const { return slots_.size(); }

    // The object of any handle, through the registry it carries; none once either is gone.
    static GameObject* Resolve(ObjectHandle handle) {
        ObjectRegistry* const* registry = Registries().Get({handle.registry, handle.registryGeneration});
        return registry ? (*registry)->Find(handle) : nullptr;
    }
    static bool IsAlive(ObjectHandle handle) { return Resolve(handle) != nullptr; }

private:
    // The registries of the engines alive now.
    static SlotMap<ObjectRegistry*>& Registries();

    SlotMap<GameObject*> slots_;
    SlotId self_;
};

}  // namespace engine
