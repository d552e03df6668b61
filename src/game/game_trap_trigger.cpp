#include "game/game_trap_trigger.h"

#include "engine/game_object.h"
#include "game/game_trap.h"

namespace vf {

void GameTrapTrigger::OnTriggerStay(engine::Collider2D&) {
    // The nearest pattern up the node chain; whatever touched the area, it counts as a hit.
    if (GameTrap* trap = gameObject().GetComponentInParent<GameTrap>()) trap->OnTrapTrigger();
}

}  // namespace vf
