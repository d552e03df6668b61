#pragma once

#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render_types.h"

namespace vf {

struct CapturedSprite;

// The camera rig of a scene that shows the shaft: descends with the character (never rises), holds
// the view camera that can shake sideways, and the camera that takes the results picture.
class GameCamera : public engine::Behaviour {
public:
    static constexpr float valShakePower = 10;
    static constexpr float valShakeTime = 0.1f;

    static GameCamera* instance() { return s_instance.Get(); }

    engine::Camera* m_Camera = nullptr;       // the view camera, a child of the rig
    engine::Camera* m_ShareCamera = nullptr;  // renders the picture for the results dialog
    // The picture m_ShareCamera renders into: as wide as the results dialog shows it (560 design
    // pixels), as tall as the screen's shape gives, so that it is drawn at its own size.
    engine::RenderTexture m_ShareRenderTexture{560, 996};
    int32_t m_ShakeCount = 0;

    engine::Camera* gameCamera() const { return m_Camera; }
    // Lowers the rig to pos.y if that is below it; gives the descent in world units.
    float MovePosition(engine::Vec3 pos);
    void Shake(int count) { m_ShakeCount = count; }
    // The picture for the results dialog, `div` being the height-to-width ratio of the frame it is
    // shown in; nothing without a BaseUtil or a render system that draws.
    CapturedSprite GetDieCamSprite(float div);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Task ShakeTask();
    static inline engine::Ref<GameCamera> s_instance;
};

}  // namespace vf
