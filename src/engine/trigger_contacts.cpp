/*
 * Keeps a flat list of touching pairs, searched linearly, that Begin adds to and End removes from.
 * The reported flag ties the steps together: Collect sets it when it emits Enter, and End queues
 * an Exit only for a pair that has it. Exits wait in their own list until the next Collect,
 * because their pair is already gone.
 */
#include "engine/trigger_contacts.h"

#include <algorithm>

namespace engine {

namespace {

// Matches in either order, so two triggers touching each other make one pair whichever is named
// first.
bool SamePair(ColliderId a1, ColliderId b1, ColliderId a2, ColliderId b2) {
    return (a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2);
}

}  // namespace

TriggerContacts::TriggerContacts(std::size_t expectedPairs) {
    m_touching.reserve(expectedPairs);
    m_exits.reserve(expectedPairs);
}

void TriggerContacts::Begin(const Side& trigger, const Side& other) {
    const auto it = std::find_if(m_touching.begin(), m_touching.end(), [&](const Pair& p) {
        return SamePair(p.trigger.collider, p.other.collider, trigger.collider, other.collider);
    });
    if (it != m_touching.end()) {
        return;  // Box2D keeps one contact per fixture pair; a repeat would be a stale record.
    }
    m_touching.push_back(Pair{trigger, other, false});
}

void TriggerContacts::End(const Side& a, const Side& b) {
    const auto it = std::find_if(m_touching.begin(), m_touching.end(), [&](const Pair& p) {
        return SamePair(p.trigger.collider, p.other.collider, a.collider, b.collider);
    });
    if (it == m_touching.end()) {
        return;
    }
    if (it->reported) {
        // Take the user data of this moment: after a removal the ids no longer resolve.
        const bool aIsTrigger = it->trigger.collider == a.collider;
        // The roles come from the stored pair, since the caller may pass the sides swapped.
        const Side& trigger = aIsTrigger ? a : b;
        const Side& other = aIsTrigger ? b : a;
        m_exits.push_back(TriggerEvent{trigger.collider, other.collider, trigger.userData, other.userData,
                                       TriggerEventKind::Exit});
    }
    m_touching.erase(it);  // keeps the order of the remaining pairs, so events come in a stable order
}

// Changes touching pairs only; an Exit already queued keeps the data it was made with.
void TriggerContacts::SetUserData(ColliderId collider, uint64_t userData) {
    for (Pair& p : m_touching) {
        if (p.trigger.collider == collider) {
            p.trigger.userData = userData;
        }
        if (p.other.collider == collider) {
            p.other.userData = userData;
        }
    }
}

void TriggerContacts::Collect(std::vector<TriggerEvent>& out) {
    out.clear();
    // Exits come first so that a reported pair that ended and began again since the last call
    // reads as Exit, Enter, Stay.
    out.insert(out.end(), m_exits.begin(), m_exits.end());
    m_exits.clear();
    for (Pair& p : m_touching) {
        if (!p.reported) {
            out.push_back(TriggerEvent{p.trigger.collider, p.other.collider, p.trigger.userData,
                                       p.other.userData, TriggerEventKind::Enter});
            p.reported = true;
        }
        out.push_back(TriggerEvent{p.trigger.collider, p.other.collider, p.trigger.userData, p.other.userData,
                                   TriggerEventKind::Stay});
    }
}

}  // namespace engine
