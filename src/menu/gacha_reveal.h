#pragma once

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/popup.h"

namespace vf {

// The moment before a drawn character's detail: the box shakes to a drum roll, bursts open and
// shows the character, in valRevealTime seconds of real time; then it closes and the detail dialog
// opens with the character. A tap, Space, Enter (the gamepad's south button is Space) or the back
// key skips to the detail at once. It only shows what the draw has already decided.
class GachaReveal : public Popup {
public:
    static constexpr float valShakeTime = 0.8f;
    static constexpr float valRevealTime = 1.2f;
    static constexpr const char* valRollSound = "gacha";
    static constexpr const char* valBurstSound = "gacha_reveal";

    // Scene settings
    engine::GameObject* m_Box = nullptr;
    engine::GameObject* m_BoxOpen = nullptr;
    engine::GameObject* m_Burst = nullptr;
    engine::GameObject* m_Character = nullptr;
    engine::Image* m_CharacterImage = nullptr;
    engine::Image* m_CharacterFrame = nullptr;
    engine::Text* m_SkipText = nullptr;
    engine::AudioSource* m_RollSource = nullptr;  // the roll, stopped at the burst, then the burst
    const char* m_RareFrame[4] = {"rarity_frame_0", "rarity_frame_1", "rarity_frame_2", "rarity_frame_3"};

    // Shows the character at `index`; nothing while a reveal is already showing.
    void Open(int index);
    using Popup::Open;
    void CloseByESC() override { Skip(); }
    void Skip();
    bool isRevealed() const { return m_Revealed; }
    float elapsed() const { return m_Elapsed; }
    void UpdateLanguage() override;

protected:
    void Update() override;

private:
    void Reveal();
    void Finish();
    void Animate();

    int m_Index = 0;
    float m_Elapsed = 0;
    bool m_Revealed = false;
    bool m_Finished = true;
};

}  // namespace vf
