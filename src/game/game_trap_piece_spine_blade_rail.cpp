/*
 * Runs a blade back and forth between two ends held relative to the piece's own centre. Spawn
 * works out the ends, stretches the rail, places the caps and turns the fixed speed into a
 * fraction of the rail per second; Update advances that fraction and reverses at 0 and 1.
 */
#include "game/game_trap_piece_spine_blade_rail.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

namespace vf {

void GameTrapPieceSpineBladeRail::OnCreate() {
    m_StartCap = gameObject().FindChild(kStartCapNodeName);
    m_EndCap = gameObject().FindChild(kEndCapNodeName);
}

void GameTrapPieceSpineBladeRail::Spawn(engine::Vec3 startPos, engine::Vec3 endPos, int32_t direction,
                                        float bladeStart) {
    engine::GameObject& self = gameObject();
    self.SetActive(true);
    // Centred between the ends: x from -200 to 400 puts the piece at 100 and the ends at -300 and
    // 300.
    const engine::Vec3 piece{(startPos.x + endPos.x) / 2, startPos.y, startPos.z};
    self.SetLocalPosition(piece);
    // The rail is horizontal at the height of its first end: the second end gives only its x.
    m_StartPos = startPos - piece;
    m_EndPos = engine::Vec3{endPos.x, startPos.y, startPos.z} - piece;

    const float length = std::fabs(startPos.x - endPos.x);
    if (m_RailTransform) {
        const float scaleX = m_RailTransform->gameObject().localScale().x;
        // The drawn length is size times scale, so the scale is divided out, with zero counting as
        // 1.
        m_RailTransform->SetSize({length / (scaleX != 0 ? scaleX : 1), m_RailTransform->size().y});
    }
    if (m_StartCap) m_StartCap->SetLocalPosition({m_StartPos.x, 0, m_StartCap->localPosition().z});
    if (m_EndCap) m_EndCap->SetLocalPosition({m_EndPos.x, 0, m_EndCap->localPosition().z});

    m_RailLerp = bladeStart;
    m_Direction = direction;
    // A rail of no length (refused by the pattern loader) keeps its blade still.
    m_LerpPerSec = length > 0 ? valMoveSpeed / length : 0;
}

void GameTrapPieceSpineBladeRail::Update() {
    // On a rail 800 long the speed of 400 gives 0.5 a second, so a crossing takes 2 seconds.
    const float step = m_LerpPerSec * time().deltaTime;
    if (m_Direction <= 0) {
        m_RailLerp -= step;
        // The fraction may have passed the end here; PlaceBlade clamps it for drawing, and the
        // lines below then reset it.
        PlaceBlade();
        if (m_RailLerp <= 0) {
            m_RailLerp = 0;
            m_Direction = 1;
        }
    } else {
        m_RailLerp += step;
        PlaceBlade();
        if (m_RailLerp >= 1) {
            m_RailLerp = 1;
            m_Direction = -1;
        }
    }
}

void GameTrapPieceSpineBladeRail::PlaceBlade() {
    if (m_BladeTransform)
        m_BladeTransform->SetLocalPosition(engine::Lerp(m_StartPos, m_EndPos, engine::Clamp01(m_RailLerp)));
}

}  // namespace vf
