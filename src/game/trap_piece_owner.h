#pragma once

#include <vector>

#include "game/trap_piece_kind.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace vf {

// The pools of trap pieces, as a trap pattern sees them. The run controller and the menu's
// attract-mode background both own such pools; a pattern asks which of them is alive.
class ITrapPieceOwner {
public:
    virtual ~ITrapPieceOwner() = default;
    virtual engine::GameObject* SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) = 0;
    virtual void DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) = 0;
    // Trap sounds play only in a run.
    virtual bool PlaysTrapSounds() const = 0;
};

// The live owner: the run controller if one is alive, else the attract-mode background, else none.
ITrapPieceOwner* LiveTrapPieceOwner();

// The menu's attract-mode background if one is alive, else none. Defined by the menu, which owns
// that class.
ITrapPieceOwner* AttractModeOwner();

// Plays a trap piece's clip once on its source when the sound-effect setting is on and the live
// owner plays trap sounds (only a run does); otherwise nothing.
void PlayTrapPieceSound(engine::AudioSource* source, const engine::AudioClip& clip);

}  // namespace vf
