/*
 * Turns a pattern's template lists into live trap pieces and gives them back when the pattern is
 * done. Spawn moves the pattern's node to its height, then takes one piece for each list entry
 * through the live owner and passes the entry's marker position, direction and timing to the
 * piece's behaviour. The pieces are remembered in one slot list that later placements reuse, and
 * Destroy hands that list to the owner. A hit goes the other way, from a piece's trigger up to the
 * running game.
 */
#include "game/game_trap.h"

#include "engine/game_object.h"
#include "game/game_manager.h"
#include "game/game_trap_piece_arrow_launcher.h"
#include "game/game_trap_piece_spear.h"
#include "game/game_trap_piece_spine_blade.h"
#include "game/game_trap_piece_spine_blade_rail.h"
#include "game/trap_piece_owner.h"

namespace vf {
namespace {

// A missing marker counts as the zero position, so its entry still gets a piece.
engine::Vec3 MarkerPosition(const engine::GameObject* marker) {
    return marker ? marker->localPosition() : engine::Vec3{};
}

// The piece's behaviour of type T, or none when the pool gave no piece.
template <class T>
T* PieceOf(engine::GameObject* piece) {
    return piece ? piece->GetComponent<T>() : nullptr;
}

}  // namespace

void GameTrap::Spawn(float posY) {
    // Sized once from the four template lists and not checked afterwards, so the lists must not
    // grow after the first Spawn. One rail, two spears and one launcher give 4 slots: the rail in
    // 0, the spears in 1 and 2, the launcher in 3.
    if (!m_SpawnedTrapPiece) {
        m_SpawnedTrapPiece.emplace(m_SpearTrapPiece.size() + m_BladeRailTrapPiece.size() +
                                       m_BladeTrapPiece.size() + m_ArrowLauncherTrapPiece.size(),
                                   nullptr);
    }
    engine::GameObject& self = gameObject();
    self.SetActive(true);
    self.SetLocalPosition({0, posY, 0});

    // Slots in the order rails, spears, spinning blades, launchers. A kind whose pool is full
    // leaves its slot empty and the rest of the placement goes on.
    std::vector<engine::GameObject*>& slots = *m_SpawnedTrapPiece;
    size_t slot = 0;
    for (const BladeRailTrapPieceStruct& entry : m_BladeRailTrapPiece) {
        const engine::Vec3 start = MarkerPosition(entry.startPos);
        const engine::Vec3 end = MarkerPosition(entry.endPos);
        engine::GameObject* piece = SpawnTrapPiece(&self, TrapPieceEnum::SpinBladeRail);
        // Stored even when null, so a pointer left from the previous placement does not stay in
        // the slot.
        slots[slot++] = piece;
        // The blade starts at 0.5, halfway along its rail.
        if (auto* rail = PieceOf<GameTrapPieceSpineBladeRail>(piece))
            rail->Spawn(start, end, entry.direction, 0.5f);
    }
    for (const SpearTrapPieceStruct& entry : m_SpearTrapPiece) {
        engine::GameObject* piece = SpawnTrapPiece(&self, TrapPieceEnum::Spear);
        slots[slot++] = piece;
        if (auto* spear = PieceOf<GameTrapPieceSpear>(piece)) {
            spear->Spawn(MarkerPosition(entry.point), entry.length, entry.direction, entry.delay);
        }
    }
    for (engine::GameObject* marker : m_BladeTrapPiece) {
        engine::GameObject* piece = SpawnTrapPiece(&self, TrapPieceEnum::SpinBlade);
        slots[slot++] = piece;
        if (auto* blade = PieceOf<GameTrapPieceSpineBlade>(piece)) blade->Spawn(MarkerPosition(marker));
    }
    for (const ArrowLauncherTrapPieceStruct& entry : m_ArrowLauncherTrapPiece) {
        engine::GameObject* piece = SpawnTrapPiece(&self, TrapPieceEnum::ArrowLauncher);
        slots[slot++] = piece;
        if (auto* launcher = PieceOf<GameTrapPieceArrowLauncher>(piece)) {
            // Only the marker's height is passed on; the launcher puts itself at x 0.
            launcher->Spawn(MarkerPosition(entry.point).y, entry.direction, entry.delay);
        }
    }
}

void GameTrap::Destroy() {
    // Before the first Spawn there is no list, and the owner is passed null.
    DestroyTrapPiece(m_SpawnedTrapPiece ? &*m_SpawnedTrapPiece : nullptr);
    gameObject().SetActive(false);
}

float GameTrap::GetBotPosition() const {
    // The node's y is the top of the band: at -300 with a height of 400 the bottom is -700.
    return gameObject().localPosition().y - m_TrapPatternHeight;
}

engine::GameObject* GameTrap::SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) {
    ITrapPieceOwner* owner = LiveTrapPieceOwner();
    return owner ? owner->SpawnTrapPiece(parent, type) : nullptr;
}

void GameTrap::DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) {
    if (ITrapPieceOwner* owner = LiveTrapPieceOwner()) owner->DestroyTrapPiece(piece);
}

void GameTrap::OnTrapTrigger() {
    // Called on every physics step of a contact, so one touch can report many hits; without a
    // running game they are dropped.
    if (GameManager* run = GameManager::instance()) run->Trapped();
}

}  // namespace vf
