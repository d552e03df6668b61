#include "game/trap_piece_owner.h"

namespace vf {

// STAND-IN until the menu's attract-mode background (MainBackgroundManager) exists: there is no
// attract mode yet, so there is no such owner. The menu defines AttractModeOwner() itself
// (returning its live instance) and this file is deleted in the same change.
ITrapPieceOwner* AttractModeOwner() {
    return nullptr;
}

}  // namespace vf
