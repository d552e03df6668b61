#pragma once

#include "engine/behaviour.h"

namespace vf {

// On a piece's harmful trigger area: every physics step something stays inside, it finds the
// pattern above it and reports a hit.
class GameTrapTrigger : public engine::Behaviour {
protected:
    void OnTriggerStay(engine::Collider2D& other) override;
};

}  // namespace vf
