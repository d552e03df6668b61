#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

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
        for (std::size_t i = 0; i < kSize; ++i) {
            T*& slot = slots_[i];
            if (slot == nullptr) {
                slot = make();
                if (slot) takenSince_ |= Bit(i);
                return slot;
            }
            if (!ObjectOf(*slot).activeSelf()) {
                takenSince_ |= Bit(i);
                return slot;
            }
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

    // Visits every object in use, in slot order, passing over free ones. Only slots taken since a
    // walk last found them free are looked at: a pool whose objects were made long ago and are
    // mostly free costs a walk nothing for them.
    template <class Visit>
    void WalkInUse(Visit&& visit) {
        assert(EveryObjectInUseIsTaken());
        for (uint64_t left = takenSince_; left != 0; left &= left - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(left));
            T& object = *slots_[i];
            if (ObjectOf(object).activeSelf())
                visit(object);
            else
                takenSince_ &= ~Bit(i);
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
    static constexpr uint64_t Bit(std::size_t i) { return uint64_t{1} << i; }
    // Objects come into use only by being taken.
    bool EveryObjectInUseIsTaken() const {
        for (std::size_t i = 0; i < kSize; ++i) {
            if (slots_[i] != nullptr && ObjectOf(*slots_[i]).activeSelf() && (takenSince_ & Bit(i)) == 0)
                return false;
        }
        return true;
    }
    static engine::GameObject& ObjectOf(engine::GameObject& o) { return o; }
    template <class U>
    static engine::GameObject& ObjectOf(U& b) {
        return b.gameObject();
    }
    std::array<T*, kSize> slots_{};
    uint64_t takenSince_ = 0;  // slots taken and not found free since
    static_assert(kSize <= 64, "one bit a slot");
};

}  // namespace vf
