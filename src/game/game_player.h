#pragma once

#include <vector>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/fwd.h"

namespace vf {

// The character of a run: a body that either hangs motionless on a rope or flies freely under
// gravity, with its facing, animations, sounds and a short invulnerability after a hit.
class GamePlayer : public engine::Behaviour {
public:
    static constexpr float valGodAlpha = 0.5f;
    static constexpr float valColliderSizeX = 50;
    static constexpr float valColliderSizeY = 120;

    // Template settings.
    engine::Rigidbody2D* m_Rigidbody2D = nullptr;
    engine::BoxCollider2D* m_BoxCollider = nullptr;
    engine::Animator* m_Animator = nullptr;
    engine::GameObject* m_Anchor = nullptr;
    std::vector<engine::SpriteRenderer*> m_MainSprite;
    engine::AudioSource* m_AudioSource = nullptr;
    engine::GameObject* m_JumpShadow = nullptr;
    float m_JumpShadowLeftX = 0;
    engine::AudioClip m_JumpSound;
    engine::AudioClip m_DamagedSound;
    engine::AudioClip m_ItemSound;
    engine::AudioClip m_GrabSound;      // a rope caught in the air
    engine::AudioClip m_TimeItemSound;  // a clock taken, in place of the item sound
    bool m_IsUseDamagedAnimation = false;

    // Run values.
    float m_MoveMaxX = 0;
    float m_MoveMaxY = 0;
    float m_MinVelocityY = 0;
    float m_DamagedTime = 0;

    bool isOnRope() const;
    bool isGod() const { return m_DamagedTime > 0; }

    void Init(float gravityScale, float moveMaxX, float moveMaxY, float minVelocityY);
    void SetOnRope(bool isOn);
    void Jump(float power);
    void Move(float move) { SetVelocityX(move); }
    void StopMove();
    void Damaged(float jumpPower, float godTime);
    void GetItem();
    void GetTimeItem();
    void Grabbed();  // the character has just caught a rope
    void JumpLimit(float cameraPosY);
    void VelocityLimit();
    void MoveLimit();
    void SetVelocityX(float x);
    void SetVelocityY(float y);
    void PlaySoundEffect(const engine::AudioClip& clip);
    void SetAnchorLookl(bool isRight);

protected:
    void Update() override;

private:
    void SetMainSpriteAlpha(float alpha);
    void PlayAnimation(const char* state);
};

}  // namespace vf
