#pragma once

#include <array>

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"

namespace vf {

// A short sparkle where the character takes a coin or a clock: it grows and fades out over
// valDuration seconds of game time, so it stops with the run when the run is paused. A fixed pool;
// when every sparkle is busy the oldest is reused.
class ItemPop : public engine::Behaviour {
public:
    static constexpr int valPoolSize = 6;
    static constexpr float valDuration = 0.3f;
    static constexpr float valGrowTo = 1.8f;

    std::array<engine::SpriteRenderer*, valPoolSize> m_Sparkles{};

    void Play(engine::Vec2 worldPosition);
    int playing() const;

protected:
    void Update() override;

private:
    std::array<float, valPoolSize> age_{};  // seconds since it started; valDuration or more: idle
    int next_ = 0;
};

// The pool under `parent`, drawn above the items.
ItemPop* BuildItemPop(engine::Engine& engine, engine::GameObject* parent);

}  // namespace vf
