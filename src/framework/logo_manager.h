#pragma once

#include "engine/behaviour.h"

namespace vf {

// The first scene's controller: loads the static scene next to the logo and, one second after it
// has loaded, hands over to the scene changer's transition into the menu.
class LogoManager : public engine::Behaviour {
public:
    static constexpr const char* valStaticSceneName = "StaticLoadScene";
    static constexpr const char* valMenuSceneName = "MainScene";
    static constexpr float valLogoWaitTime = 1;

protected:
    void Start() override;

private:
    engine::Task LogoStart();
};

}  // namespace vf
