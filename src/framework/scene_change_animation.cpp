#include "framework/scene_change_animation.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace vf {

bool SceneChangeAnimation::SceneChange(std::string_view nextScene) {
    if (sceneChangeCoroutine) return false;
    gameObject().SetActive(true);
    sceneChangeCoroutine = StartTask(SceneChangeCoroutine(std::string(nextScene)));
    return true;
}

engine::Task SceneChangeAnimation::SceneChangeCoroutine(std::string nextScene) {
    const double started = time().realtimeSinceStartup;
    if (m_Animator) m_Animator->SetTrigger(valStartTrigger);
    while (time().realtimeSinceStartup - started < m_FakeLoadTime) co_await engine::NextFrame{};

    auto load = engine().scenes().LoadSceneAsync(nextScene, engine::LoadSceneMode::Single);
    // An unknown scene fails at once: the change then ends on the scene it started from.
    // The awaited condition captures a plain pointer: `load` keeps the operation alive meanwhile.
    const engine::AsyncOperation* op = load.get();
    co_await engine::Until([op] { return op->isDone; });

    if (m_Animator) m_Animator->SetTrigger(valEndTrigger);
    engine().SetTimeScale(1);
    co_await engine::WaitRealtime{m_LoadEndTime};

    sceneChangeCoroutine = {};
    gameObject().SetActive(false);
}

}  // namespace vf
