#include "game/trap_piece_owner.h"

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "game/game_manager.h"

namespace vf {

ITrapPieceOwner* LiveTrapPieceOwner() {
    // The run first: a menu reference left over from the previous scene must not win over it.
    if (GameManager* run = GameManager::instance()) return run;
    return AttractModeOwner();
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
