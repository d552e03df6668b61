#pragma once

#include "engine/engine.h"
#include "engine/ref.h"

namespace engine {

// For a behaviour of which one instance lives at a time: the first one created becomes `instance`
// and gives true; a later copy destroys its own object and gives false, leaving the first alone.
template <class T>
bool KeepFirstInstance(T& self, Ref<T>& instance) {
    if (T* first = instance.Get(); first && first != &self) {
        self.engine().Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    return true;
}

}  // namespace engine
