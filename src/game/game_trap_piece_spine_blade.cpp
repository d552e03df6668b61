/*
 * Switches the blade's node on and puts it at the given position.
 */
#include "game/game_trap_piece_spine_blade.h"

#include "engine/game_object.h"

namespace vf {

void GameTrapPieceSpineBlade::Spawn(engine::Vec3 pos) {
    gameObject().SetActive(true);
    gameObject().SetLocalPosition(pos);
}

}  // namespace vf
