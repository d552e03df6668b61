/*
 * Keeps a list of registered trap piece owners and picks the live one by rank, then by how late it
 * registered. The connection returned on registration takes its entry out again. The sound
 * function looks the live owner up on each call, so an owner change takes effect with the next
 * clip.
 */
#include "game/trap_piece_owner.h"

#include <algorithm>

#include "data/data_manager.h"
#include "engine/audio_source.h"

namespace vf {

namespace {

struct Registration {
    ITrapPieceOwner* owner;
    TrapPieceOwnerRank rank;
};

// The owners registered now, in the order they registered. Main thread only.
struct LiveOwners {
    std::vector<Registration> list;
    engine::ConnectionAnchor anchor;
};

LiveOwners& Owners() {
    static LiveOwners owners;
    return owners;
}

}  // namespace

engine::Connection RegisterTrapPieceOwner(ITrapPieceOwner& owner, TrapPieceOwnerRank rank) {
    LiveOwners& owners = Owners();
    owners.list.push_back({&owner, rank});
    return engine::Connection(owners.anchor.Weak(), [&owner, rank] {
        std::vector<Registration>& list = Owners().list;
        const auto it = std::find_if(list.rbegin(), list.rend(), [&](const Registration& r) {
            return r.owner == &owner && r.rank == rank;
        });
        // A reverse iterator's base() points one past its element, so stepping on first yields the
        // element itself.
        if (it != list.rend()) list.erase(std::next(it).base());
    });
}

ITrapPieceOwner* LiveTrapPieceOwner() {
    // The run first: an attract mode still registered must not win over it.
    const Registration* live = nullptr;
    for (const Registration& r : Owners().list) {
        // The <= lets a later owner of equal rank win: Run A, AttractMode B, Run C gives C.
        if (!live || r.rank <= live->rank) live = &r;
    }
    return live ? live->owner : nullptr;
}

void PlayTrapPieceSound(engine::AudioSource* source, const engine::AudioClip& clip) {
    if (source == nullptr || !clip) return;
    const DataManager* data = DataManager::instance();
    if (data == nullptr || !data->m_SettingSE) return;
    const ITrapPieceOwner* owner = LiveTrapPieceOwner();
    if (owner == nullptr || !owner->PlaysTrapSounds()) return;
    source->PlayOneShot(clip);
}

}  // namespace vf
