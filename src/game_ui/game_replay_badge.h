#pragma once

#include "engine/behaviour.h"
#include "engine/fwd.h"

namespace vf {

// The "replay" badge over the HUD while a replay plays in the run's place. Once the replay's run is
// over (its frames have run out or its results are up), the game goes back to the menu after a
// moment.
class GameReplayBadge : public engine::Behaviour {
public:
    static constexpr const char* valTextKey = "GameBaseUI_ReplayBadge";
    static constexpr double valBackToMenuDelay = 2.5;  // real seconds after the replay's run is over

    engine::GameObject* m_Badge = nullptr;
    engine::Text* m_Text = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    bool shown_ = false;
    double overAt_ = -1;
    bool leaving_ = false;
};

}  // namespace vf
