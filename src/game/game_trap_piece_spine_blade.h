#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace vf {

// A spinning blade fixed in place; the spinning is its template's own animation.
class GameTrapPieceSpineBlade : public engine::Behaviour {
public:
    void Spawn(engine::Vec3 pos);
};

}  // namespace vf
