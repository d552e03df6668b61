#pragma once

#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/fwd.h"

namespace vf {

// The loading screen that covers a change of scene: it plays its start animation, lets at least
// m_FakeLoadTime of real time pass, loads the next scene in single mode, plays its end animation,
// sets the time scale back to 1 and hides itself after m_LoadEndTime. Every wait is on real time,
// so a change started from a paused run goes through. One change runs at a time.
class SceneChangeAnimation : public engine::Behaviour {
public:
    static constexpr const char* valStartTrigger = "LoadingStart";
    static constexpr const char* valEndTrigger = "LoadingEnd";

    // Scene settings
    engine::Animator* m_Animator = nullptr;
    float m_FakeLoadTime = 1;
    float m_LoadEndTime = 0.3f;
    // The change in progress; empty while idle.
    engine::TaskHandle sceneChangeCoroutine;

    // Starts a change to nextScene; false, with nothing done, while a change is in progress.
    virtual bool SceneChange(std::string_view nextScene);
    bool isChanging() const { return static_cast<bool>(sceneChangeCoroutine); }

private:
    engine::Task SceneChangeCoroutine(std::string nextScene);
};

}  // namespace vf
