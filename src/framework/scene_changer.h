#pragma once

#include <string_view>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

class SceneChangeAnimation;

// Performs every change of scene behind its loading animation. A persistent singleton of the
// static scene: the first one created stays, later copies destroy themselves. The animation's
// object is a child of this object, so it survives the loads it performs.
class SceneChanger : public engine::Behaviour {
public:
    static SceneChanger* instance() { return s_instance.Get(); }

    // Scene setting
    SceneChangeAnimation* m_SceneChangeAnimation = nullptr;

    // Starts a change to nextScene; false when a change is already in progress.
    bool SceneChange(std::string_view nextScene);

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<SceneChanger> s_instance;
};

}  // namespace vf
