#include "engine/object_handle.h"

#include <cassert>

namespace engine {

SlotMap<GameObject*>& ObjectRegistry::Slots() {
    static SlotMap<GameObject*> slots;
    return slots;
}

ObjectHandle ObjectRegistry::Register(GameObject* object) {
    const SlotId id = Slots().Insert(object);
    return {id.index, id.generation};
}

void ObjectRegistry::Unregister(ObjectHandle handle) {
    [[maybe_unused]] const bool erased = Slots().Erase({handle.index, handle.generation});
    assert(erased);
}

}  // namespace engine
