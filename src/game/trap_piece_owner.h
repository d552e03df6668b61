#pragma once

#include <vector>

#include "engine/connection.h"
#include "engine/fwd.h"
#include "game/trap_piece_kind.h"

namespace vf {

// The pools of trap pieces, as a trap pattern sees them. The run controller and the menu's
// attract-mode background both own such pools; a pattern asks which of them is live.
class ITrapPieceOwner {
public:
    virtual ~ITrapPieceOwner() = default;
    virtual engine::GameObject* SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) = 0;
    virtual void DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) = 0;
    // Trap sounds play only in a run.
    virtual bool PlaysTrapSounds() const = 0;
};

// Who is asked first for the live owner: the run, then the attract mode.
enum class TrapPieceOwnerRank { Run, AttractMode };

// An owner registers when it is created and stays live, active or not, until its token goes with
// it.
[[nodiscard]] engine::Connection RegisterTrapPieceOwner(ITrapPieceOwner& owner, TrapPieceOwnerRank rank);

// The live owner: the registered owner of the first rank (the latest registered within a rank),
// else none.
ITrapPieceOwner* LiveTrapPieceOwner();

// Plays a trap piece's clip once on its source when the sound-effect setting is on and the live
// owner plays trap sounds (only a run does); otherwise nothing.
void PlayTrapPieceSound(engine::AudioSource* source, const engine::AudioClip& clip);

}  // namespace vf
