/*
 * Enters each registry in one shared table for its lifetime, so a handle carrying both slots leads
 * first to its registry, then to its object.
 */
#include "engine/object_handle.h"

#include <cassert>

namespace engine {

SlotMap<ObjectRegistry*>& ObjectRegistry::Registries() {
    static SlotMap<ObjectRegistry*> registries;
    return registries;
}

ObjectRegistry::ObjectRegistry() : self_(Registries().Insert(this)) {}

ObjectRegistry::~ObjectRegistry() {
    Registries().Erase(self_);
}

ObjectHandle ObjectRegistry::Register(GameObject* object) {
    const SlotId id = slots_.Insert(object);
    return {id.index, id.generation, self_.index, self_.generation};
}

void ObjectRegistry::Unregister(ObjectHandle handle) {
    assert(Find(handle) != nullptr);
    // Erase is given no registry id, so without this another registry's handle could match a live
    // slot here.
    if (Find(handle) == nullptr) return;
    slots_.Erase({handle.index, handle.generation});
}

}  // namespace engine
