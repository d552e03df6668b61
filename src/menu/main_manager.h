#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

class MainBackgroundManager;

// The menu scene's controller: starts the attract-mode background on the menu's first frame and
// turns the back key into the exit dialog while no dialog is open.
class MainManager : public engine::Behaviour {
public:
    static MainManager* instance() { return s_instance.Get(); }

    // Scene settings
    MainBackgroundManager* m_BackgroundManager = nullptr;

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    static inline engine::Ref<MainManager> s_instance;
};

}  // namespace vf
