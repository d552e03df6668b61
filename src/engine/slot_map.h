#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The id of a value in a SlotMap: its slot, and the slot's generation when the value went in.
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued, so a default id names nothing
    friend bool operator==(const SlotId&, const SlotId&) = default;
};

// A generational slot map, the one table behind the engine's handles (objects, tasks, bodies,
// colliders) and cached texts. Each value lives in a slot addressed by {index, generation}. Erasing a value
// moves its slot's generation on, so an old id never resolves, also once the slot holds a new value. The slot
// freed last is reused first; otherwise a slot is appended. Owners that walk their values in slot order use
// slotCount, IsLive and At. Main thread only.
template <class T>
class SlotMap {
public:
    void Reserve(size_t n) {
        slots_.reserve(n);
        free_.reserve(n);
    }

    SlotId Insert(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.live = true;
        ++live_;
        return {index, slot.generation};
    }

    // False, with nothing changed, for an id that does not resolve.
    bool Erase(SlotId id) {
        if (!Contains(id)) return false;
        Slot& slot = slots_[id.index];
        slot.value = T{};
        slot.live = false;
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(id.index);
        --live_;
        return true;
    }

    bool Contains(SlotId id) const {
        return id.generation != 0 && id.index < slots_.size() && slots_[id.index].live &&
               slots_[id.index].generation == id.generation;
    }
    T* Get(SlotId id) { return Contains(id) ? &slots_[id.index].value : nullptr; }
    const T* Get(SlotId id) const { return Contains(id) ? &slots_[id.index].value : nullptr; }

    size_t size() const { return live_; }
    uint32_t slotCount() const { return static_cast<uint32_t>(slots_.size()); }
    bool IsLive(uint32_t index) const { return index < slots_.size() && slots_[index].live; }
    // The slot's value, live or not (a free slot holds a default value).
    T& At(uint32_t index) { return slots_[index].value; }
    const T& At(uint32_t index) const { return slots_[index].value; }
    SlotId IdAt(uint32_t index) const { return {index, slots_[index].generation}; }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace engine
