#pragma once

#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"

namespace vf {

// One background layer: two tiles that leapfrog downward as the camera descends, and a colour that
// blends to the colour of each new difficulty level.
class GameBackgroundPiece : public engine::Behaviour {
public:
    static constexpr float valChangeTime = 1;

    engine::GameObject* m_Background1 = nullptr;
    engine::GameObject* m_Background2 = nullptr;
    float m_BackgroundLoopStartPoint = 0;
    float m_BackgroundDistance = 0;
    std::vector<engine::SpriteRenderer*> m_BackgroundSprite;
    std::vector<engine::Color> m_DifficultyColor;  // empty: the layer never changes colour
    engine::TaskHandle m_DifficultyColorCoroutine;
    int32_t m_Difficulty = 0;

    void ScrollBackground(float cameraPosY);
    void SetDifficulty(int difficulty);

private:
    engine::Task DifficultyColorCoroutine(engine::Color color);
};

}  // namespace vf
