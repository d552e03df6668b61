/*
 * Places a pick-up and, on a touch, gives its reward before putting the object away. Subclasses
 * can override the reward step; the item is only deactivated, so Init can bring it back.
 */
#include "game/game_item.h"

#include "engine/collider_2d.h"
#include "engine/game_object.h"
#include "engine/rigidbody_2d.h"
#include "game/game_manager.h"
#include "game/game_player.h"
#include "game/item_pop.h"

namespace vf {

void GameItem::Init(engine::Vec2 pos) {
    gameObject().SetLocalPosition({pos.x, pos.y, 0});
    gameObject().SetActive(true);
}

void GameItem::OnGetItem(GamePlayer& player) {
    player.GetItem();
}

void GameItem::OnItemDisable() {
    gameObject().SetActive(false);
}

void GameItem::OnTriggerEnter(engine::Collider2D& other) {
    // The body is asked, since the touching collider may sit on a child of the player's object.
    const engine::Rigidbody2D* body = other.attachedRigidbody();
    if (body == nullptr) return;
    GamePlayer* player = body->gameObject().GetComponent<GamePlayer>();
    if (player == nullptr) return;
    OnGetItem(*player);
    if (GameManager* run = GameManager::instance(); run && run->m_ItemPop)
        run->m_ItemPop->Play(gameObject().WorldPosition());
    OnItemDisable();
}

}  // namespace vf
