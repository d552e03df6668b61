/*
 * Places a rope and answers whether and where a player can catch it. The object's local position
 * is the top end, and the bottom is worked out from the line image, so Init has to come before the
 * queries. Player positions must be in the same local space.
 */
#include "game/game_rope.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

namespace vf {

float GameRope::LineHeight() const {
    if (!m_LineImage) return 0;
    return m_LineImage->size().y * m_LineImage->gameObject().localScale().y;
}

void GameRope::Init(engine::Vec2 pos, float height) {
    gameObject().SetLocalPosition({pos.x, pos.y, 0});
    if (m_LineImage) {
        const float scaleY = m_LineImage->gameObject().localScale().y;
        const engine::Vec2 size = m_LineImage->size();
        // Undoes the image's scale: height 400 at scale 2 gives size 200, which LineHeight turns
        // back into 400.
        m_LineImage->SetSize({size.x, scaleY != 0 ? height / scaleY : height});
    }
    gameObject().SetActive(true);
}

float GameRope::GetBotPositionY() const {
    return gameObject().localPosition().y - LineHeight();
}

bool GameRope::GetRopeOnEnable(engine::Vec2 playerPos, float maxDistance) const {
    const engine::Vec3 top = gameObject().localPosition();
    // Reach is strict: with 100, a player 60 aside and 80 above the top is exactly 100 away and
    // misses.
    if (std::fabs(playerPos.x - top.x) >= maxDistance) return false;
    if (playerPos.y > top.y) return engine::Distance(playerPos, {top.x, top.y}) < maxDistance;
    const float bottom = GetBotPositionY();
    if (playerPos.y < bottom) return engine::Distance(playerPos, {top.x, bottom}) < maxDistance;
    return true;
}

engine::Vec2 GameRope::GetNearPoint(engine::Vec2 playerPos) const {
    const engine::Vec3 top = gameObject().localPosition();
    if (playerPos.y > top.y) return {top.x, top.y};
    const float bottom = GetBotPositionY();
    if (playerPos.y < bottom) return {top.x, bottom};
    return {top.x, playerPos.y};
}

}  // namespace vf
