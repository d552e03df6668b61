/*
 * Claims the singleton slot, hides the loading screen until it is needed, and passes scene changes
 * on to it.
 */
#include "framework/scene_changer.h"

#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"
#include "framework/scene_change_animation.h"

namespace vf {

void SceneChanger::OnCreate() {
    // A later copy stops here, before it can mark its own object as persistent.
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    if (m_SceneChangeAnimation) m_SceneChangeAnimation->gameObject().SetActive(false);
    engine().DontDestroyOnLoad(&gameObject());
}

bool SceneChanger::SceneChange(std::string_view nextScene) {
    return m_SceneChangeAnimation && m_SceneChangeAnimation->SceneChange(nextScene);
}

}  // namespace vf
