#pragma once

#include <array>
#include <initializer_list>

#include "engine/behaviour.h"
#include "engine/fwd.h"

namespace vf {

// The time a hit takes or a clock gives, floating up from under the time bar ("−15 s", "+5 s")
// and fading out over valDuration seconds of real time. A fixed pool of texts; the texts are
// rendered once per distinct value and then only move and fade.
class TimeChangeFloat : public engine::Behaviour {
public:
    static constexpr int valPoolSize = 3;
    static constexpr float valDuration = 0.9f;
    static constexpr float valRise = 70;  // design pixels
    static constexpr const char* valTextKey = "GameBaseUI_TimeChangeText";

    std::array<engine::Text*, valPoolSize> m_Texts{};

    void Show(float seconds);
    // Warms the texts of these changes, in the current language, so that their first float
    // renders nothing; what was warmed before is let go.
    void Warm(std::initializer_list<float> changes);
    int showing() const;

protected:
    void Update() override;

private:
    std::array<float, valPoolSize> age_{};
    int next_ = 0;
};

// The pool on the HUD, under its time bar.
TimeChangeFloat* BuildTimeChangeFloat(engine::Engine& engine, engine::GameObject* hud);

}  // namespace vf
