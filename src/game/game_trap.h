#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "game/trap_piece_kind.h"

namespace vf {

// A hand-made block of traps occupying a horizontal band of the shaft. It lays out its pieces
// from the lists of its template, takes them from the live owner's pools and returns them.
class GameTrap : public engine::Behaviour {
public:
    struct BladeRailTrapPieceStruct {
        engine::GameObject* startPos = nullptr;
        engine::GameObject* endPos = nullptr;
        int32_t direction = 1;
    };
    struct SpearTrapPieceStruct {
        engine::GameObject* point = nullptr;
        float length = 0;
        int32_t direction = 1;
        float delay = 0;
    };
    struct ArrowLauncherTrapPieceStruct {
        engine::GameObject* point = nullptr;
        int32_t direction = 1;
        float delay = 0;
    };

    // Template settings.
    float m_TrapPatternHeight = 0;
    std::vector<BladeRailTrapPieceStruct> m_BladeRailTrapPiece;
    std::vector<SpearTrapPieceStruct> m_SpearTrapPiece;
    std::vector<engine::GameObject*> m_BladeTrapPiece;
    std::vector<ArrowLauncherTrapPieceStruct> m_ArrowLauncherTrapPiece;
    // The pieces of the current placement; made by the first Spawn and reused.
    std::optional<std::vector<engine::GameObject*>> m_SpawnedTrapPiece;

    virtual void Spawn(float posY);
    virtual void Destroy();
    float trapPatternHeight() const { return m_TrapPatternHeight; }
    float GetBotPosition() const;
    engine::GameObject* SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type);
    void DestroyTrapPiece(const std::vector<engine::GameObject*>* piece);
    void OnTrapTrigger();
};

}  // namespace vf
