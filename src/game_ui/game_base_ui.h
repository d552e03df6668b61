#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/ref.h"

namespace vf {

class TimeChangeFloat;

class SpriteNumber;

// The run's heads-up display and control pad: the meter and gold digits, the time bar, the
// low-time and damage overlays, the left/right/jump-grab buttons with their held and kind
// pictures, the jump/grab latch the run controller consumes once per frame, the pause button and
// the tutorial pages. It decides nothing about the game; the run controller reads and tells it.
class GameBaseUI : public engine::Behaviour {
public:
    enum class JumpGrabKind : int32_t { JumpButton = 0, GrabButton = 1 };

    // One tutorial page: its text object and the mask shown with it (pages may share a mask).
    struct TutorialStruct {
        engine::GameObject* textObject = nullptr;
        int32_t maskIndex = 0;
    };

    static constexpr const char* valWarningTimeWarningID = "TimeWarning";
    static constexpr const char* valWarningDamagedID = "Damaged";
    static constexpr const char* valTutorialTextKey = "GameBaseUI_TutorialText_";

    static GameBaseUI* instance() { return s_instance.Get(); }

    // Scene settings (made by the game scene's builder, never written by code).
    SpriteNumber* m_MeterSpriteNumber = nullptr;
    SpriteNumber* m_GoldSpriteNumber = nullptr;
    engine::Image* m_TimerBar = nullptr;
    engine::Animator* m_WarningAnimator = nullptr;
    engine::Image* m_LeftButtonImage = nullptr;
    std::string m_LeftButtonUpSprite, m_LeftButtonDownSprite;
    engine::Image* m_RightButtonImage = nullptr;
    std::string m_RightButtonUpSprite, m_RightButtonDownSprite;
    engine::Image* m_JumpGrabButtonImage = nullptr;
    std::string m_JumpButtonUpSprite, m_JumpButtonDownSprite;
    std::string m_GrabButtonUpSprite, m_GrabButtonDownSprite;
    engine::GameObject* m_TutorialRoot = nullptr;
    std::vector<engine::GameObject*> m_Mask;
    std::vector<TutorialStruct> m_Tutorial;
    std::vector<engine::Text*> m_TutorialText;

    bool isLeftButton() const { return m_IsLeftButton; }
    void isLeftButton(bool v) { m_IsLeftButton = v; }
    bool isRightButton() const { return m_IsRightButton; }
    void isRightButton(bool v) { m_IsRightButton = v; }
    // Gives the latched press and clears it.
    bool isJumpButtonClick();

    void SetMeter(double meter);
    void SetGoldCount(int goldCount);
    void SetTimer(float amount, bool isTimeWarning);
    void DamagedWarning();           // also floats the time the hit takes
    void TimeGained(float seconds);  // floats the time a clock gives
    void SetJumpGrabKind(JumpGrabKind kind);
    void OpenTutorial();
    // The tutorial takes the keys: it is showing, or a key turned its last page in this frame. A
    // key press that turns a page does not also jump.
    bool TutorialTakesKeys() const;
    void EndTutorial();
    void UpdateTranslation();

    void OnLeftButtonDown();
    void OnLeftButtonUp();
    void OnRightButtonDown();
    void OnRightButtonUp();
    void OnJumpGrabButtonDown();
    void OnJumpGrabButtonUp();
    void OnPauseButtonClick();

    bool m_IsJumpGrabButtonClick = false;
    bool m_IsJumpGrabButtonDown = false;
    JumpGrabKind m_JumpGrabKind = JumpGrabKind::JumpButton;
    bool m_TutorialOn = false;
    int32_t m_TutorialIndex = 0;

    // What the display shows now.
    double shownMeter() const { return shownMeter_; }
    int shownGold() const { return shownGold_; }
    float shownTimerFill() const { return shownTimerFill_; }
    bool timeWarningOn() const { return timeWarningOn_; }
    int damagedWarnings() const { return damagedWarnings_; }

    // The HUD buttons' listeners; they end with the HUD.
    engine::Connections m_ButtonClicks;
    TimeChangeFloat* m_TimeChange = nullptr;
    engine::AudioSource* m_SoundSource = nullptr;  // the low-time warning and the pause button's click
    static constexpr const char* valWarningSound = "warning";

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    void SetJumpGrabImage();
    void UpdateTutorial(int32_t index);
    bool NewPressThisFrame() const;
    bool NewKeyPressThisFrame() const;

    bool m_IsLeftButton = false;
    bool m_IsRightButton = false;
    double shownMeter_ = 0;
    int shownGold_ = 0;
    float shownTimerFill_ = 1;
    bool timeWarningOn_ = false;
    int damagedWarnings_ = 0;
    int64_t keyPageTurnFrame_ = -1;

    static inline engine::Ref<GameBaseUI> s_instance;
};

}  // namespace vf
