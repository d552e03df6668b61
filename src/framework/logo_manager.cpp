#include "framework/logo_manager.h"

#include "engine/engine.h"
#include "framework/scene_change_animation.h"
#include "framework/scene_changer.h"

namespace vf {

void LogoManager::Start() {
    StartTask(LogoStart());
}

engine::Task LogoManager::LogoStart() {
    auto load = engine().scenes().LoadSceneAsync(valStaticSceneName, engine::LoadSceneMode::Additive);
    // The awaited condition captures a plain pointer: `load` keeps the operation alive meanwhile.
    const engine::AsyncOperation* op = load.get();
    co_await engine::Until([op] { return op->isDone; });
    co_await engine::WaitSeconds{valLogoWaitTime};
    SceneChanger* changer = SceneChanger::instance();
    if (changer && changer->m_SceneChangeAnimation)
        changer->m_SceneChangeAnimation->SceneChange(valMenuSceneName);
}

}  // namespace vf
