#include "game_ui/game_base_ui.h"

#include "game/game_manager.h"

namespace vf {

void GameBaseUI::OnCreate() { s_instance = this; }

bool GameBaseUI::isJumpButtonClick() {
    const bool clicked = m_IsJumpGrabButtonClick;
    m_IsJumpGrabButtonClick = false;
    return clicked;
}

void GameBaseUI::SetMeter(double meter) { shownMeter_ = meter; }
void GameBaseUI::SetGoldCount(int goldCount) { shownGold_ = goldCount; }

void GameBaseUI::SetTimer(float amount, bool isTimeWarning) {
    shownTimerFill_ = amount;
    timeWarningOn_ = isTimeWarning;
}

void GameBaseUI::DamagedWarning() { ++damagedWarnings_; }

void GameBaseUI::SetJumpGrabKind(JumpGrabKind kind) {
    m_JumpGrabKind = kind;
    SetJumpGrabImage();
}

void GameBaseUI::OpenTutorial() {
    m_TutorialOn = true;
    m_TutorialIndex = 0;
}

void GameBaseUI::UpdateTranslation() {}

void GameBaseUI::OnLeftButtonDown() { m_IsLeftButton = true; }
void GameBaseUI::OnLeftButtonUp() { m_IsLeftButton = false; }
void GameBaseUI::OnRightButtonDown() { m_IsRightButton = true; }
void GameBaseUI::OnRightButtonUp() { m_IsRightButton = false; }

void GameBaseUI::OnJumpGrabButtonDown() {
    m_IsJumpGrabButtonClick = true;
    m_IsJumpGrabButtonDown = true;
    SetJumpGrabImage();
}

void GameBaseUI::OnJumpGrabButtonUp() {
    m_IsJumpGrabButtonDown = false;
    SetJumpGrabImage();
}

void GameBaseUI::OnPauseButtonClick() {
    if (GameManager* gm = GameManager::instance()) gm->OpenRetirePopup();
}

void GameBaseUI::SetJumpGrabImage() {}

}  // namespace vf
