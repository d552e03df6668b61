/*
 * Takes a snapshot of the run for the bot, limited to what the screen shows. ReadScreen clears the
 * view, copies the player's state, works out the screen's top and bottom edges, and then lets the
 * readers for ropes, items and trap pieces add what lies between them. Positions and velocities
 * end up in one pixel space with y growing upward. The lists have fixed sizes, and the Add methods
 * drop what no longer fits.
 */
#include "app/autoplayer_view.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/rigidbody_2d.h"
#include "game/game_camera.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game/game_rope.h"
#include "game/game_trap_piece_arrow_launcher.h"
#include "game/game_trap_piece_spear.h"
#include "game/game_trap_piece_spine_blade_rail.h"
#include "game_ui/game_base_ui.h"

namespace vf {

// Beside the rope only the horizontal distance counts; above or below it, the distance to the end
// point. With x 100, top 500 and reach 50, a hand at (130, 530) is 42.4 away and grabs, while one
// at (130, 545) is 54.1 away and does not.
bool BotRope::InReach(float px, float py, float reach) const {
    if (std::fabs(px - x) >= reach) return false;
    if (py > top) return std::hypot(px - x, py - top) < reach;
    if (py < bottom) return std::hypot(px - x, py - bottom) < reach;
    return true;
}

void BotRope::NearPoint(float px, float py, float& outX, float& outY) const {
    (void)px;
    // A grab moves the character onto the rope's column and keeps its height, unless that lies
    // past an end, where it is clamped to the end.
    outX = x;
    outY = py > top ? top : (py < bottom ? bottom : py);
}

void AutoplayerView::Clear() {
    running = tutorial = onRope = invulnerable = false;
    godTime = x = y = vx = vy = viewTop = viewBottom = 0;
    // Only the counts are reset. Old entries stay in the arrays, so readers must stop at the
    // counts.
    ropeCount = itemCount = hazardCount = 0;
}

void AutoplayerView::AddRope(const BotRope& rope) {
    // When the array is full the rope is dropped without a sign, so the ropes read first are the
    // ones kept.
    if (ropeCount < kMaxRopes) ropes[static_cast<size_t>(ropeCount++)] = rope;
}
void AutoplayerView::AddItem(const BotItem& item) {
    if (itemCount < kMaxItems) items[static_cast<size_t>(itemCount++)] = item;
}
void AutoplayerView::AddHazard(const BotHazard& hazard) {
    if (hazardCount < kMaxHazards) hazards[static_cast<size_t>(hazardCount++)] = hazard;
}

namespace {

constexpr float kPixelsPerUnit = GameManager::valMeterToPixel;
// Pieces can reach a little past their own position; those just off screen stay unseen.
constexpr float kScreenSlack = 0;

// A piece's position in the run's pixel space: its own and its pattern's local positions.
engine::Vec3 PiecePosition(const engine::GameObject& piece) {
    // Adds two local positions and nothing more: a scale or rotation of the pattern is not
    // applied, and parents above the pattern are not counted.
    engine::Vec3 p = piece.localPosition();
    if (const engine::GameObject* pattern = piece.parent()) {
        const engine::Vec3 q = pattern->localPosition();
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

// A hazard of the kind where the piece stands; the reader adds what its kind needs.
BotHazard HazardAt(BotHazardKind kind, const engine::GameObject& piece) {
    const engine::Vec3 p = PiecePosition(piece);
    BotHazard h;
    h.kind = kind;
    h.x = p.x;
    h.y = p.y;
    return h;
}

// A piece mirrored on x faces the other way.
float FacingSide(const engine::GameObject& piece) {
    return piece.localScale().x < 0 ? -1.0f : 1.0f;
}

bool OnScreen(const AutoplayerView& v, float y) {
    return y <= v.viewTop + kScreenSlack && y >= v.viewBottom - kScreenSlack;
}

void ReadRopes(const GameManager& gm, AutoplayerView& v) {
    for (size_t i = 0; i < gm.m_Shaft.m_Rope.size(); ++i) {
        const GameRope* rope = gm.m_Shaft.m_Rope[i];
        // The first empty slot ends the pool, while an inactive rope is only skipped. The item and
        // piece readers go through their pools in the same way.
        if (!rope) break;
        if (!rope->gameObject().activeSelf()) continue;
        const engine::Vec3 top = rope->gameObject().localPosition();
        const float bottom = rope->GetBotPositionY();
        // Any overlap with the view is enough, so a rope that crosses the whole screen with both
        // ends outside it is kept. Its top is passed on unclipped; only the bottom is cut to the
        // screen's edge.
        if (top.y < v.viewBottom || bottom > v.viewTop) continue;
        // Below the screen's edge nobody knows where the rope ends.
        v.AddRope({top.x, top.y, bottom < v.viewBottom ? v.viewBottom : bottom});
    }
}

// A template because the time and gold pools hold different item types. The caller gives the kind
// and the collider radius, which are the same for the whole pool.
template <class Pool>
void ReadItems(const Pool& pool, bool time, float radius, AutoplayerView& v) {
    for (size_t i = 0; i < pool.size(); ++i) {
        const auto* item = pool[i];
        if (!item) break;
        if (!item->gameObject().activeSelf()) continue;
        const engine::Vec3 p = item->gameObject().localPosition();
        if (OnScreen(v, p.y)) v.AddItem({p.x, p.y, radius, time});
    }
}

void ReadSpear(const engine::GameObject& o, AutoplayerView& v) {
    const auto* spear = o.GetComponent<GameTrapPieceSpear>();
    if (!spear || !spear->m_SpearAnchor) return;
    BotHazard h = HazardAt(BotHazardKind::Spear, o);
    h.side = FacingSide(o);
    h.anchor = spear->m_SpearAnchor->localPosition().x;
    h.hideLength = spear->m_HideLength;
    // The hidden part plus the part that always shows. HazardExtent puts the tip at anchor +
    // length, so a spear pulled back to -hideLength still sticks out by valSpearViewLength, and a
    // full thrust adds hideLength to that.
    h.length = spear->m_HideLength + GameTrapPieceSpear::valSpearViewLength;
    h.stopTimer = spear->m_StopTimer;
    h.moveDirection = spear->m_MoveDirection;
    v.AddHazard(h);
}

void ReadRail(const engine::GameObject& o, AutoplayerView& v) {
    const auto* rail = o.GetComponent<GameTrapPieceSpineBladeRail>();
    if (!rail) return;
    BotHazard h = HazardAt(BotHazardKind::RailBlade, o);
    // The ends stay relative to the piece; HazardExtent adds the piece's x when it places the
    // blade.
    h.startX = rail->m_StartPos.x;
    h.endX = rail->m_EndPos.x;
    h.lerp = rail->m_RailLerp;
    h.lerpPerSec = rail->m_LerpPerSec;
    h.direction = rail->m_Direction;
    v.AddHazard(h);
}

void ReadLauncher(const engine::GameObject& o, AutoplayerView& v) {
    const auto* launcher = o.GetComponent<GameTrapPieceArrowLauncher>();
    if (!launcher || !launcher->m_Arrow) return;
    BotHazard h = HazardAt(BotHazardKind::Arrow, o);
    h.side = FacingSide(o);
    h.arrowX = launcher->m_Arrow->localPosition().x;
    h.delay = launcher->m_Delay;
    v.AddHazard(h);
}

void ReadPieces(const GameManager& gm, AutoplayerView& v) {
    for (size_t kind = 0; kind < gm.m_Shaft.m_TrapPiece.size(); ++kind) {
        // The index of the pool is taken as the TrapPieceEnum value, so the order of m_TrapPiece
        // has to match the enum.
        const auto& pool = gm.m_Shaft.m_TrapPiece[kind];
        for (size_t i = 0; i < pool.size(); ++i) {
            const engine::GameObject* o = pool[i];
            if (!o) break;
            if (!o->activeInHierarchy() || !OnScreen(v, PiecePosition(*o).y)) continue;
            switch (static_cast<TrapPieceEnum>(kind)) {
                case TrapPieceEnum::Spear:
                    ReadSpear(*o, v);
                    break;
                case TrapPieceEnum::SpinBladeRail:
                    ReadRail(*o, v);
                    break;
                case TrapPieceEnum::ArrowLauncher:
                    ReadLauncher(*o, v);
                    break;
                case TrapPieceEnum::SpinBlade:
                    v.AddHazard(HazardAt(BotHazardKind::Blade, *o));
                    break;
            }
        }
    }
}

}  // namespace

void ReadScreen(const GameManager* gm, const GameBaseUI* ui, AutoplayerView& v) {
    v.Clear();
    // Leaving right after Clear gives a view with running false and empty lists, so nothing of the
    // previous frame remains.
    if (!gm || !gm->player() || gm->m_IsStopped || !gm->m_IsControlEnable) return;
    v.running = true;
    v.tutorial = ui && ui->m_TutorialOn;
    const GamePlayer& player = *gm->player();
    const engine::Vec3 p = player.gameObject().localPosition();
    v.x = p.x;
    v.y = p.y;
    if (player.m_Rigidbody2D) {
        const engine::Vec2 vel = player.m_Rigidbody2D->velocity();
        // The rigidbody's velocity is in world units per second while positions are in pixels.
        // Without a rigidbody both speeds stay 0.
        v.vx = vel.x * kPixelsPerUnit;
        v.vy = vel.y * kPixelsPerUnit;
    }
    v.onRope = player.isOnRope();
    v.invulnerable = player.isGod();
    v.godTime = player.m_DamagedTime;
    float cameraY = p.y - GameManager::valCameraDownPos;
    float halfHeight = 5 * kPixelsPerUnit;
    if (gm->m_Camera) {
        cameraY = gm->m_Camera->gameObject().localPosition().y;
        if (const engine::Camera* view = gm->m_Camera->gameCamera())
            halfHeight = view->orthographicSize() * kPixelsPerUnit;
    }
    v.viewTop = cameraY + halfHeight;
    v.viewBottom = cameraY - halfHeight;
    // The edges must be set before this point, since the readers compare with viewTop and
    // viewBottom. A camera at y -1000 with a half height of 960 shows -40 down to -1960.
    ReadRopes(*gm, v);
    ReadItems(gm->m_Shaft.m_ItemTime, true, GameItemTime::valTimeColliderRadious, v);
    ReadItems(gm->m_Shaft.m_ItemGold, false, GameItemGold::valGoldColliderRadious, v);
    ReadPieces(*gm, v);
}

}  // namespace vf
