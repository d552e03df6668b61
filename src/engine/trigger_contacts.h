#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics_types.h"

namespace engine {

// Bookkeeping of touching trigger pairs, fed by the contact callbacks during a step (and by
// removals between steps) and turned into Enter / Stay / Exit events after the step.
//
// Rules:
// - A pair that begins is reported as Enter once, on the next Collect, and as Stay on that and
//   every later Collect while it lasts.
// - A pair that ends is reported as Exit on the next Collect, before the Enter / Stay events.
// - A pair that ends before any Collect saw it produces no event at all.
// The vectors are reserved up front and reused, so steady-state use allocates nothing.
class TriggerContacts {
public:
    struct Side {
        ColliderId collider;
        uint64_t userData = 0;
    };

    explicit TriggerContacts(std::size_t expectedPairs = 64);

    // `trigger` must be a trigger collider; `other` may be any collider.
    void Begin(const Side& trigger, const Side& other);
    // The order of the two sides does not matter.
    void End(const Side& a, const Side& b);

    // Keeps the user data reported for a collider up to date.
    void SetUserData(ColliderId collider, uint64_t userData);

    // Replaces `out` with the events since the last call.
    void Collect(std::vector<TriggerEvent>& out);

    std::size_t TouchingCount() const { return m_touching.size(); }

private:
    struct Pair {
        Side trigger;
        Side other;
        bool reported = false;
    };

    std::vector<Pair> m_touching;
    std::vector<TriggerEvent> m_exits;
};

}  // namespace engine
