#include "framework/scene_changer.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "framework/scene_change_animation.h"

namespace vf {

void SceneChanger::OnCreate() {
    if (SceneChanger* first = instance(); first && first != this) {
        engine().Destroy(&gameObject());
        return;
    }
    s_instance = this;
    if (m_SceneChangeAnimation) m_SceneChangeAnimation->gameObject().SetActive(false);
    engine().DontDestroyOnLoad(&gameObject());
}

bool SceneChanger::SceneChange(std::string_view nextScene) {
    return m_SceneChangeAnimation && m_SceneChangeAnimation->SceneChange(nextScene);
}

}  // namespace vf
