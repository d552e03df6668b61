#pragma once

#include "engine/fwd.h"
#include "game/game_item.h"

namespace vf {

// A coin: gold, silver or bronze, drawn anew every time it is placed.
class GameItemGold : public GameItem {
public:
    static constexpr float valGoldColliderRadious = 45;
    static constexpr int valGoldGetCount = 50;
    static constexpr int valSilverGetCount = 20;
    static constexpr int valBronzeGetCount = 5;
    static constexpr float valGoldPersent = 10;
    static constexpr float valSilverPersent = 20;

    engine::CircleCollider2D* m_GoldCollider = nullptr;
    engine::GameObject* m_Gold = nullptr;
    engine::GameObject* m_Silver = nullptr;
    engine::GameObject* m_Bronze = nullptr;

    void Init(engine::Vec2 pos) override;
    // The look (gold, silver or bronze) drawn from `random`.
    void Init(engine::Vec2 pos, engine::Random& random);
    void OnGetItem(GamePlayer& player) override;

protected:
    void OnCreate() override;
};

}  // namespace vf
