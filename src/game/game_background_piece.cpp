#include "game/game_background_piece.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

namespace vf {

void GameBackgroundPiece::ScrollBackground(float cameraPosY) {
    if (cameraPosY >= m_BackgroundLoopStartPoint || !m_Background1 || !m_Background2) return;
    const engine::Vec3 step{0, m_BackgroundDistance, 0};
    // A tile a whole tile height or more above the camera goes to hang directly below the other.
    if (m_Background1->localPosition().y - cameraPosY >= m_BackgroundDistance) {
        m_Background1->SetLocalPosition(m_Background2->localPosition() - step);
    }
    if (m_Background2->localPosition().y - cameraPosY >= m_BackgroundDistance) {
        m_Background2->SetLocalPosition(m_Background1->localPosition() - step);
    }
}

void GameBackgroundPiece::SetDifficulty(int difficulty) {
    if (m_DifficultyColor.empty()) return;
    const int last = static_cast<int>(m_DifficultyColor.size()) - 1;
    difficulty = std::clamp(difficulty, 0, last);
    if (difficulty == m_Difficulty) return;
    m_Difficulty = difficulty;
    if (m_DifficultyColorCoroutine) StopTask(m_DifficultyColorCoroutine);
    m_DifficultyColorCoroutine =
        StartTask(DifficultyColorCoroutine(m_DifficultyColor[static_cast<size_t>(difficulty)]));
}

engine::Task GameBackgroundPiece::DifficultyColorCoroutine(engine::Color color) {
    // An interrupted change is picked up from the colour it had reached, so colours never jump.
    const engine::Color start =
        m_BackgroundSprite.empty() || !m_BackgroundSprite[0] ? color : m_BackgroundSprite[0]->color();
    float t = 0;
    for (;;) {
        t += time().deltaTime / valChangeTime;
        // Drawn as the new colour fading in over the old one, so the tiles keep two fixed tints.
        for (engine::SpriteRenderer* sprite : m_BackgroundSprite) {
            if (!sprite) continue;
            if (t >= 1) {
                sprite->SetColor(color);
            } else {
                sprite->SetColorFade(start, color, t);
            }
        }
        if (t >= 1) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace vf
