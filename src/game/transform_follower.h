#pragma once

#include "engine/behaviour.h"
#include "engine/fwd.h"

namespace vf {

// Copies another node's local placement onto its own node once, on its first frame.
class TransformFollower : public engine::Behaviour {
public:
    engine::GameObject* m_TargetCanvasTransform = nullptr;
    bool m_IsPositionFollow = false;
    bool m_IsRotationFollow = false;
    bool m_IsScaleFollow = false;

    void Follow();

protected:
    void Start() override;
};

}  // namespace vf
