/*
 * Moves the scene's camera rig down and shakes the view camera inside it. The rig carries the
 * descent and the view camera's local position carries the shake, so neither disturbs the other.
 * The shake task starts only on the instance that OnCreate kept, and idles until m_ShakeCount is
 * above zero.
 */
#include "game/game_camera.h"

#include <cmath>

#include "data/base_util.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace vf {

void GameCamera::OnCreate() {
    if (instance() != nullptr) {
        // One rig per scene: the one already alive stays.
        engine().Destroy(&gameObject());
        return;
    }
    s_instance = this;
}

void GameCamera::OnEnable() {
    if (instance() == this) StartTask(ShakeTask());
}

float GameCamera::MovePosition(engine::Vec3 pos) {
    engine::GameObject& rig = gameObject();
    const engine::Vec3 local = rig.localPosition();
    if (!(pos.y < local.y)) return 0;
    const float worldYBefore = rig.WorldPosition().y;
    rig.SetLocalPosition({local.x, pos.y, local.z});
    // Measured in world units, so the scale of the rig's parents counts: 100 local units under a
    // scale of 0.01 give 1.
    return worldYBefore - rig.WorldPosition().y;
}

CapturedSprite GameCamera::GetDieCamSprite(float div) {
    BaseUtil* util = BaseUtil::instance();
    return util ? util->GetCapturedSprite(m_ShareCamera, m_ShareRenderTexture, div) : CapturedSprite{};
}

engine::Task GameCamera::ShakeTask() {
    const auto place = [this](float x) {
        if (m_Camera) m_Camera->gameObject().SetLocalPosition({x, 0, 0});
    };
    for (;;) {
        if (m_ShakeCount <= 0) {
            co_await engine::NextFrame{};
            continue;
        }
        // Each half swings out and back once: right first, then left.
        for (const float side : {1.0f, -1.0f}) {
            float t = 0;
            for (;;) {
                t += time().deltaTime / valShakeTime;
                place(std::sin(t * engine::kPi) * valShakePower * side);
                if (t >= 1) break;
                co_await engine::NextFrame{};
            }
        }
        // The last step can pass t = 1, where the sine is off zero, so the camera is put back
        // exactly.
        place(0);
        --m_ShakeCount;
        co_await engine::NextFrame{};
    }
}

}  // namespace vf
