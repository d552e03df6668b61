#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

// The run's heads-up display and control pad state: the meter, gold and time shown, the held
// left/right buttons, and the jump/grab latch that the run controller consumes once per frame.
class GameBaseUI : public engine::Behaviour {
public:
    enum class JumpGrabKind : int32_t { JumpButton = 0, GrabButton = 1 };

    static constexpr const char* valWarningTimeWarningID = "TimeWarning";
    static constexpr const char* valWarningDamagedID = "Damaged";

    static GameBaseUI* instance() { return s_instance.Get(); }

    bool isLeftButton() const { return m_IsLeftButton; }
    void isLeftButton(bool v) { m_IsLeftButton = v; }
    bool isRightButton() const { return m_IsRightButton; }
    void isRightButton(bool v) { m_IsRightButton = v; }
    // Gives the latched press and clears it.
    bool isJumpButtonClick();

    void SetMeter(double meter);
    void SetGoldCount(int goldCount);
    void SetTimer(float amount, bool isTimeWarning);
    void DamagedWarning();
    void SetJumpGrabKind(JumpGrabKind kind);
    void OpenTutorial();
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

protected:
    void OnCreate() override;

private:
    void SetJumpGrabImage();

    bool m_IsLeftButton = false;
    bool m_IsRightButton = false;
    double shownMeter_ = 0;
    int shownGold_ = 0;
    float shownTimerFill_ = 1;
    bool timeWarningOn_ = false;
    int damagedWarnings_ = 0;

    static inline engine::Ref<GameBaseUI> s_instance;
};

}  // namespace vf
