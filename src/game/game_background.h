#pragma once

#include <vector>

#include "engine/behaviour.h"

namespace vf {

class GameBackgroundPiece;

// The shaft's backdrop: forwards scrolling and difficulty to its layers in order.
class GameBackground : public engine::Behaviour {
public:
    std::vector<GameBackgroundPiece*> m_BackgroundPiece;

    void ScrollBackground(float cameraPosY);
    void SetDifficulty(int difficultyLevel);
};

}  // namespace vf
