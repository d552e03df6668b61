#include "game/game_item_time.h"

#include "engine/collider_2d.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game_ui/game_base_ui.h"

namespace vf {

void GameItemTime::OnCreate() {
    if (m_TimeCollider) m_TimeCollider->SetRadius(valTimeColliderRadious);
}

void GameItemTime::OnGetItem(GamePlayer& player) {
    player.GetTimeItem();  // a clock has its own sound, not the coin's
    if (GameManager* run = GameManager::instance()) run->GetItemTime(valItemTimeAdd);
    if (GameBaseUI* hud = GameBaseUI::instance()) hud->TimeGained(valItemTimeAdd);
}

}  // namespace vf
