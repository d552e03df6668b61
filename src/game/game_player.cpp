/*
 * Turns the run's commands into the character's motion, animation and sounds. Whether it hangs is
 * not kept in a flag: SetOnRope writes it into the body's constraints and isOnRope reads it back
 * from there. Init has to come before the limit methods, whose bounds are 0 until then. Update
 * does not apply those limits; it only counts down the time after a hit and picks the facing and
 * animation, so the caller has to run them itself.
 */
#include "game/game_player.h"

#include "data/data_manager.h"
#include "engine/animator.h"
#include "engine/clock.h"
#include "engine/collider_2d.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/rigidbody_2d.h"
#include "engine/sprite_renderer.h"

namespace vf {

using engine::RigidbodyConstraints;

bool GamePlayer::isOnRope() const {
    return m_Rigidbody2D && m_Rigidbody2D->constraints() == RigidbodyConstraints::FreezeAll;
}

void GamePlayer::Init(float gravityScale, float moveMaxX, float moveMaxY, float minVelocityY) {
    if (m_Rigidbody2D) m_Rigidbody2D->SetGravityScale(gravityScale);
    if (m_BoxCollider) m_BoxCollider->SetSize({valColliderSizeX, valColliderSizeY});
    m_MoveMaxX = moveMaxX;
    m_MoveMaxY = moveMaxY;
    m_MinVelocityY = minVelocityY;
}

// FreezeAll holds the body still against gravity; letting go keeps only the rotation frozen, so
// the character falls and flies upright.
void GamePlayer::SetOnRope(bool isOn) {
    if (!m_Rigidbody2D) return;
    if (isOn) {
        m_Rigidbody2D->SetConstraints(RigidbodyConstraints::FreezeAll);
        PlayAnimation("HangAnimation");
    } else {
        m_Rigidbody2D->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
}

void GamePlayer::Jump(float power) {
    // The release comes first, since a frozen body would not move with the new speed. The sideways
    // speed is kept.
    SetOnRope(false);
    SetVelocityY(power);
    PlaySoundEffect(m_JumpSound);
}

void GamePlayer::StopMove() {
    if (!m_Rigidbody2D) return;
    const engine::Vec2 v = m_Rigidbody2D->velocity();
    // Takes a quarter off the sideways speed per call, not per second: 4 becomes 3, then 2.25.
    SetVelocityX(engine::Lerp(v.x, 0.0f, 0.25f));
}

void GamePlayer::Damaged(float jumpPower, float godTime) {
    SetOnRope(false);
    SetVelocityY(jumpPower);
    m_DamagedTime = godTime;
    PlaySoundEffect(m_DamagedSound);
    // The fade needs a godTime above 0, because Update restores full alpha only when a running
    // count reaches its end.
    if (m_IsUseDamagedAnimation)
        PlayAnimation("DamagedAnimation");
    else
        SetMainSpriteAlpha(valGodAlpha);
}

void GamePlayer::GetItem() {
    PlaySoundEffect(m_ItemSound);
}

void GamePlayer::GetTimeItem() {
    PlaySoundEffect(m_TimeItemSound);
}

void GamePlayer::Grabbed() {
    PlaySoundEffect(m_GrabSound);
}

void GamePlayer::JumpLimit(float cameraPosY) {
    if (!m_Rigidbody2D) return;
    // The height is measured from the camera: with a limit of 800 and the camera at -1000, rising
    // stops above -200. The position is not pulled back, and a falling character is left alone.
    if (gameObject().localPosition().y - cameraPosY > m_MoveMaxY && m_Rigidbody2D->velocity().y > 0)
        SetVelocityY(0);
}

void GamePlayer::VelocityLimit() {
    if (!m_Rigidbody2D) return;
    if (m_Rigidbody2D->velocity().y < m_MinVelocityY) m_Rigidbody2D->SetVelocity({0, m_MinVelocityY});
}

void GamePlayer::MoveLimit() {
    engine::Vec3 p = gameObject().localPosition();
    const float vx = m_Rigidbody2D ? m_Rigidbody2D->velocity().x : 0;
    // Only speed toward the wall is cut, so the character can still move away from it. With a
    // limit of 500, x = 512 moving right becomes 500 with no sideways speed.
    if (p.x >= m_MoveMaxX) {
        if (vx > 0) SetVelocityX(0);
        p.x = m_MoveMaxX;
    } else if (p.x <= -m_MoveMaxX) {
        if (vx < 0) SetVelocityX(0);
        p.x = -m_MoveMaxX;
    }
    if (p.x != gameObject().localPosition().x) gameObject().SetLocalPosition(p);
}

void GamePlayer::SetVelocityX(float x) {
    if (!m_Rigidbody2D) return;
    const engine::Vec2 v = m_Rigidbody2D->velocity();
    m_Rigidbody2D->SetVelocity({x, v.y});
}

void GamePlayer::SetVelocityY(float y) {
    if (!m_Rigidbody2D) return;
    const engine::Vec2 v = m_Rigidbody2D->velocity();
    m_Rigidbody2D->SetVelocity({v.x, y});
}

void GamePlayer::PlaySoundEffect(const engine::AudioClip& clip) {
    const DataManager* data = DataManager::instance();
    if (!data || !data->m_SettingSE || !m_AudioSource) return;
    m_AudioSource->PlayOneShot(clip);
}

void GamePlayer::SetAnchorLookl(bool isRight) {
    if (m_Anchor) m_Anchor->SetLocalScale(isRight ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
    if (m_JumpShadow) {
        engine::Vec3 p = m_JumpShadow->localPosition();
        // Set from the stored left offset instead of flipping the current x, so repeated calls
        // with the same facing change nothing.
        p.x = isRight ? -m_JumpShadowLeftX : m_JumpShadowLeftX;
        m_JumpShadow->SetLocalPosition(p);
    }
}

void GamePlayer::SetMainSpriteAlpha(float alpha) {
    for (engine::SpriteRenderer* sprite : m_MainSprite) {
        if (sprite) sprite->SetAlpha(alpha);
    }
}

void GamePlayer::PlayAnimation(const char* state) {
    if (m_Animator) m_Animator->Play(state);
}

void GamePlayer::Update() {
    if (m_DamagedTime > 0) {
        m_DamagedTime -= time().deltaTime;
        if (m_DamagedTime <= 0) {
            m_DamagedTime = 0;
            SetMainSpriteAlpha(1);
        }
    }
    if (isOnRope()) {
        // On a rope the facing is fixed, and the return makes the hang animation win even during
        // the time after a hit.
        SetAnchorLookl(false);
        PlayAnimation("HangAnimation");
        return;
    }
    const float vx = m_Rigidbody2D ? m_Rigidbody2D->velocity().x : 0;
    SetAnchorLookl(vx > 0);
    // The facing still follows the flight, but the animation is left alone so that the damaged one
    // is not replaced.
    if (isGod()) return;
    PlayAnimation(vx != 0 ? "JumpAnimation" : "HangAnimation");
}

}  // namespace vf
