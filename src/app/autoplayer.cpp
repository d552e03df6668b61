#include "app/autoplayer.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rigidbody_2d.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game/game_rope.h"

namespace vf {

namespace {
constexpr int kHangFrames = 12;         // a short breath on each rope
constexpr float kDropBeforeGrab = 300;  // pixels to fall below the jump before grabbing
constexpr float kGiveUpOnTarget = 700;  // then any column with a rope below will do
float ColumnX(int column) {
    return (2 - column) * GameManager::valRopeXSpace;
}
}  // namespace

void Autoplayer::Release(engine::Engine& engine) {
    engine::Input& in = engine.input();
    if (spaceDown_) in.KeyUp(engine::Key::Space);
    spaceDown_ = false;
    in.KeyUp(engine::Key::Left);
    in.KeyUp(engine::Key::Right);
}

void Autoplayer::Feed(engine::Engine& engine) {
    Release(engine);
    GameManager* gm = GameManager::instance();
    if (!gm || !gm->player() || gm->m_IsStopped) return;
    GamePlayer& player = *gm->player();
    engine::Input& in = engine.input();
    const engine::Vec3 p = player.gameObject().localPosition();
    ++step_;

    if (player.isOnRope()) {
        airFrames_ = 0;
        if (++hangFrames_ < kHangFrames) return;
        hangFrames_ = 0;
        // Jump toward a neighbouring column, turning back at the walls.
        const int current = static_cast<int>(std::lround(2 - p.x / GameManager::valRopeXSpace));
        int next = current + ((step_ / 7) % 2 == 0 ? 1 : -1);
        if (next < 0 || next > 4) next = current - (next - current);
        targetColumn_ = next;
        jumpY_ = p.y;
        in.KeyDown(engine::Key::Space);
        spaceDown_ = true;
        return;
    }

    ++airFrames_;
    if (p.y < jumpY_ - kGiveUpOnTarget) targetColumn_ = NearestColumnBelow(*gm, p.x, p.y);
    const float dx = ColumnX(targetColumn_) - p.x;
    if (dx < -8)
        in.KeyDown(engine::Key::Left);
    else if (dx > 8)
        in.KeyDown(engine::Key::Right);

    const float vy = player.m_Rigidbody2D ? player.m_Rigidbody2D->velocity().y : 0;
    if (vy >= 0 || p.y > jumpY_ - kDropBeforeGrab) return;
    const engine::Vec2 at{p.x, p.y};
    for (size_t i = 0; i < gm->m_Shaft.m_Rope.size(); ++i) {
        GameRope* rope = gm->m_Shaft.m_Rope[i];
        if (!rope) break;
        if (rope->gameObject().activeSelf() &&
            rope->GetRopeOnEnable(at, GameManager::valPlayerRopeMaxDistance)) {
            in.KeyDown(engine::Key::Space);
            spaceDown_ = true;
            return;
        }
    }
}

}  // namespace vf

namespace vf {

int Autoplayer::NearestColumnBelow(const GameManager& gm, float x, float y) const {
    int best = targetColumn_;
    float bestDistance = 1e9f;
    for (size_t i = 0; i < gm.m_Shaft.m_Rope.size(); ++i) {
        const GameRope* rope = gm.m_Shaft.m_Rope[i];
        if (!rope) break;
        if (!rope->gameObject().activeSelf() || rope->GetBotPositionY() > y - 100) continue;
        const float rx = rope->gameObject().localPosition().x;
        const float distance = std::fabs(rx - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(std::lround(2 - rx / GameManager::valRopeXSpace));
        }
    }
    return best;
}

}  // namespace vf
