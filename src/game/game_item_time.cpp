#include "game/game_item_time.h"

#include "engine/collider_2d.h"
#include "game/game_manager.h"

namespace vf {

void GameItemTime::OnCreate() {
    if (m_TimeCollider) m_TimeCollider->SetRadius(valTimeColliderRadious);
}

void GameItemTime::OnGetItem(GamePlayer& player) {
    GameItem::OnGetItem(player);
    if (GameManager* run = GameManager::instance()) run->GetItemTime(valItemTimeAdd);
}

}  // namespace vf
