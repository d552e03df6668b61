/*
 * Plays a short timed show and then hands the drawn character to the detail dialog. Open resets
 * the clock and both flags, Update advances the clock and triggers Reveal and then Finish, and
 * Animate works out the poses from the elapsed time and m_Revealed. Skip goes straight to Finish,
 * which still runs Reveal first if the burst has not happened.
 */
#include "menu/gacha_reveal.h"

#include <algorithm>
#include <cmath>

#include "data/data_manager.h"
#include "engine/audio_source.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/image.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "menu/main_skin_select_popup.h"

namespace vf {

namespace {
// An overshooting pop from 0 to 1 over `t` in [0, 1].
float Pop(float t) {
    // Animate passes values above 1 near the end; the clamp holds the scale at its final 1.
    t = std::clamp(t, 0.0f, 1.0f);
    // At 0 this gives 1 - 1.7 + 0.7 = 0, at 0.7 about 1.017 (the overshoot), at 1 exactly 1.
    return 1 + 1.7f * std::pow(t - 1, 3.0f) + 0.7f * std::pow(t - 1, 2.0f);
}
}  // namespace

void GachaReveal::Open(int index) {
    const DataManager* data = DataManager::instance();
    if (gameObject().activeSelf() || !data || index < 0 || index >= data->characterSkinCount()) return;
    const SkinDataStruct skin = data->GetCharacterSkinData(index);
    m_Index = index;
    m_Elapsed = 0;
    m_Revealed = false;
    m_Finished = false;
    if (m_CharacterImage) m_CharacterImage->SetSprite(skin.preview);
    // The check guards the four entries of m_RareFrame; a rarity outside them leaves the frame's
    // sprite unchanged.
    if (m_CharacterFrame && skin.rare >= 0 && skin.rare < 4)
        m_CharacterFrame->SetSprite(m_RareFrame[skin.rare]);
    Popup::Open();
    UpdateLanguage();
    Animate();
    if (m_RollSource && data->m_SettingSE) m_RollSource->Play();
}

void GachaReveal::UpdateLanguage() {
    ui::SetTranslated(m_SkipText, "GachaReveal_SkipText");
}

void GachaReveal::Update() {
    if (m_Finished) return;
    if (input().GetKeyDown(engine::Key::Space) || input().GetKeyDown(engine::Key::Enter)) {
        Skip();
        return;
    }
    m_Elapsed += time().unscaledDeltaTime;
    // One long frame can pass both times, so Reveal and Finish may run in the same Update.
    if (m_Elapsed >= valShakeTime && !m_Revealed) Reveal();
    if (m_Elapsed >= valRevealTime) {
        Finish();
        return;
    }
    Animate();
}

void GachaReveal::Skip() {
    if (!m_Finished) Finish();
}

void GachaReveal::Reveal() {
    m_Revealed = true;
    if (m_RollSource) m_RollSource->Stop();
    ui::PlaySound(m_RollSource, valBurstSound);
}

void GachaReveal::Finish() {
    if (!m_Revealed) Reveal();
    m_Finished = true;
    Close();
    if (MainSkinSelectPopup* detail = MainSkinSelectPopup::instance())
        detail->Open(MainSkinSelectPopup::SkinKindEnum::Character, m_Index);
}

// The box shakes harder as the roll goes on; at the burst it opens, the rays and the character pop.
void GachaReveal::Animate() {
    const float t = m_Elapsed;
    if (m_Box) {
        m_Box->SetActive(!m_Revealed);
        const float strength = std::min(t / valShakeTime, 1.0f);
        const float x = std::sin(t * 55.0f) * 26.0f * strength;
        const float s = 1 + 0.06f * strength * std::sin(t * 31.0f);
        m_Box->SetLocalPosition({x, 0, 0});
        m_Box->SetLocalScale({s, s, 1});
    }
    // Runs from 0 to 1 over the 0.4 seconds after the burst: at 1.0 seconds it is 0.5, giving
    // Pop(0.8) for the rays and Pop(0.7) for the character.
    const float shown = m_Revealed ? (t - valShakeTime) / (valRevealTime - valShakeTime) : 0;
    if (m_BoxOpen) m_BoxOpen->SetActive(m_Revealed);
    if (m_Burst) {
        m_Burst->SetActive(m_Revealed);
        const float k = Pop(shown * 1.6f) * 1.3f;
        m_Burst->SetLocalScale({k, k, 1});
    }
    if (m_Character) {
        m_Character->SetActive(m_Revealed);
        const float k = Pop(shown * 1.4f);
        m_Character->SetLocalScale({k, k, 1});
    }
}

}  // namespace vf
