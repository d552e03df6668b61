// Interim minimal shaft pieces so the run links; replaced by the real behaviours.
#include "engine/game_object.h"
#include "game/game_background.h"
#include "game/game_camera.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_trap.h"
namespace vf {
// Moves the rig only downward and returns the drop in world units as a positive number. A height
// level with or above the present one, or a NaN, fails the test and gives 0. Only y is taken from
// the argument; x and z stay.
float GameCamera::MovePosition(engine::Vec3 pos) {
    engine::Vec3 p = gameObject().localPosition();
    if (!(pos.y < p.y)) return 0;
    const float before = gameObject().WorldPosition().y;
    gameObject().SetLocalPosition({p.x, pos.y, p.z});
    return before - gameObject().WorldPosition().y;
}
// The object created last becomes the shared instance.
void GameCamera::OnCreate() { s_instance = this; }
void GameCamera::OnEnable() {}
void GameBackground::ScrollBackground(float) {}
void GameBackground::SetDifficulty(int) {}
void GameTrap::Spawn(float posY) { gameObject().SetActive(true); gameObject().SetLocalPosition({0, posY, 0}); }
void GameTrap::Destroy() { gameObject().SetActive(false); }
float GameTrap::GetBotPosition() const { return gameObject().localPosition().y - m_TrapPatternHeight; }
// The position is set before the node is switched on, so the item does not become active at its
// old place.
void GameItem::Init(engine::Vec2 pos) { gameObject().SetLocalPosition({pos.x, pos.y, 0}); gameObject().SetActive(true); }
void GameItem::OnGetItem(GamePlayer&) {}
// The item is switched off, not destroyed, so a later Init can bring it back.
void GameItem::OnItemDisable() { gameObject().SetActive(false); }
void GameItem::OnTriggerEnter(engine::Collider2D&) {}
void GameItemGold::Init(engine::Vec2 pos) { GameItem::Init(pos); }
void GameItemGold::OnGetItem(GamePlayer&) {}
void GameItemGold::OnCreate() {}
void GameItemTime::OnGetItem(GamePlayer&) {}
void GameItemTime::OnCreate() {}
}  // namespace vf
