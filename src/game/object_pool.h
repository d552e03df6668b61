#pragma once

#include <array>
#include <cstddef>

#include "engine/game_object.h"

namespace vf {

// A fixed pool of 50 slots. A slot is empty, holds an active object (in use) or an inactive one
// (free). Taking scans from slot 0 to the first empty slot (a new object is made there) or the
// first inactive object (reused); when all 50 are in use nothing is taken. Returning an object is
// deactivating it. Pooled objects live as long as their scene, so the slots hold plain pointers.
template <class T>
class ObjectPool {
public:
    static constexpr int kSize = 50;

    // Takes a free object, or makes one with make() in the first empty slot; null when full.
    template <class Make>
    T* Take(Make&& make) {
        for (auto& slot : slots_) {
            if (slot == nullptr) {
                slot = make();
                return slot;
            }
            if (!ObjectOf(*slot).activeSelf()) return slot;
        }
        return nullptr;
    }

    // Visits the objects in use from slot 0, stopping at the first empty slot or free object.
    template <class Visit>
    void WalkActive(Visit&& visit) const {
        for (T* slot : slots_) {
            if (slot == nullptr || !ObjectOf(*slot).activeSelf()) return;
            visit(*slot);
        }
    }

    // Visits every object in use up to the first empty slot, passing over free ones.
    template <class Visit>
    void WalkInUse(Visit&& visit) const {
        for (T* slot : slots_) {
            if (slot == nullptr) return;
            if (ObjectOf(*slot).activeSelf()) visit(*slot);
        }
    }

    T* operator[](size_t i) const { return slots_[i]; }
    static constexpr size_t size() { return kSize; }
    int CountActive() const {
        int n = 0;
        for (T* slot : slots_) n += slot != nullptr && ObjectOf(*slot).activeSelf();
        return n;
    }

private:
    static engine::GameObject& ObjectOf(engine::GameObject& o) { return o; }
    template <class U>
    static engine::GameObject& ObjectOf(U& b) {
        return b.gameObject();
    }
    std::array<T*, kSize> slots_{};
};

}  // namespace vf
