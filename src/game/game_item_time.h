#pragma once

#include "engine/fwd.h"
#include "game/game_item.h"

namespace vf {

// A time item: adds five seconds to the timer.
class GameItemTime : public GameItem {
public:
    static constexpr float valItemTimeAdd = 5;
    static constexpr float valTimeColliderRadious = 50;

    engine::CircleCollider2D* m_TimeCollider = nullptr;

    void OnGetItem(GamePlayer& player) override;

protected:
    void OnCreate() override;
};

}  // namespace vf
