/*
 * Draws a coin's look at random on placing and pays by that look on pick-up. The active child
 * object is the only record of the kind, so what Init shows decides what OnGetItem pays.
 */
#include "game/game_item_gold.h"

#include "engine/collider_2d.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "game/game_manager.h"

namespace vf {

void GameItemGold::OnCreate() {
    if (m_GoldCollider) m_GoldCollider->SetRadius(valGoldColliderRadious);
}

void GameItemGold::Init(engine::Vec2 pos) {
    Init(pos, random());
}

void GameItemGold::Init(engine::Vec2 pos, engine::Random& random) {
    GameItem::Init(pos);
    // A reused coin still has its last look active.
    for (engine::GameObject* look : {m_Gold, m_Silver, m_Bronze}) {
        if (look) look->SetActive(false);
    }
    // 5 gives gold, 25 silver (below 10 + 20), and 30 already bronze.
    const float r = random.RangeFloatInclusive(0, 100);
    engine::GameObject* shown = r < valGoldPersent                      ? m_Gold
                                : r < valGoldPersent + valSilverPersent ? m_Silver
                                                                        : m_Bronze;
    if (shown) shown->SetActive(true);
}

void GameItemGold::OnGetItem(GamePlayer& player) {
    GameItem::OnGetItem(player);
    // Bronze is the fallback when neither gold nor silver is active.
    const int value = m_Gold && m_Gold->activeSelf()       ? valGoldGetCount
                      : m_Silver && m_Silver->activeSelf() ? valSilverGetCount
                                                           : valBronzeGetCount;
    if (GameManager* run = GameManager::instance()) run->GetItemGold(value);
}

}  // namespace vf
