/*
 * Shows the run's numbers and warnings and turns button presses into flags for the run controller
 * to read. The setters store each value before they touch a widget, so the getters answer even
 * when a widget is absent. Held flags follow press and release, while a jump press stays latched
 * until isJumpButtonClick takes it. Update serves only the tutorial: a press turns the page or
 * ends it, and the frame of a key press is kept for TutorialTakesKeys.
 */
#include "game_ui/game_base_ui.h"

#include <string>

#include "data/replay.h"
#include "engine/animator.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/image.h"
#include "framework/sprite_number.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "game/game_item_time.h"
#include "game/game_manager.h"
#include "game_ui/time_change_float.h"

namespace vf {
namespace {

// The warning animator's resting state: both overlays hidden.
constexpr const char* kWarningIdleState = "Idle";

void ShowSprite(engine::Image* image, const std::string& sprite) {
    if (image && image->sprite() != sprite) image->SetSprite(sprite);
}

}  // namespace

void GameBaseUI::OnCreate() {
    s_instance = this;
}

void GameBaseUI::Start() {
    UpdateTranslation();
    SetJumpGrabImage();
    ShowSprite(m_LeftButtonImage, m_LeftButtonUpSprite);
    ShowSprite(m_RightButtonImage, m_RightButtonUpSprite);
}

// The latch is a single flag, so several presses between two calls count as one.
bool GameBaseUI::isJumpButtonClick() {
    const bool clicked = m_IsJumpGrabButtonClick;
    m_IsJumpGrabButtonClick = false;
    return clicked;
}

void GameBaseUI::SetMeter(double meter) {
    shownMeter_ = meter;
    if (m_MeterSpriteNumber) m_MeterSpriteNumber->SetNumber(meter);
}

void GameBaseUI::SetGoldCount(int goldCount) {
    shownGold_ = goldCount;
    if (m_GoldSpriteNumber) m_GoldSpriteNumber->SetNumber(goldCount);
}

void GameBaseUI::SetTimer(float amount, bool isTimeWarning) {
    shownTimerFill_ = amount;
    // Sounds only when the warning goes from off to on, so repeated calls with true stay silent.
    // The test must come before the new state is stored below.
    if (isTimeWarning && !timeWarningOn_) ui::PlaySound(m_SoundSource, valWarningSound);
    timeWarningOn_ = isTimeWarning;
    if (m_TimerBar) m_TimerBar->SetFillAmount(amount);
    if (!m_WarningAnimator) return;
    m_WarningAnimator->SetBool(valWarningTimeWarningID, isTimeWarning);
    // The low-time pulse stops at once, not on the animator's next frame.
    if (!isTimeWarning && m_WarningAnimator->currentState() == valWarningTimeWarningID) {
        // Only the pulse is cut short; a damage flash playing at this moment is left alone.
        m_WarningAnimator->Play(kWarningIdleState);
    }
}

void GameBaseUI::DamagedWarning() {
    ++damagedWarnings_;
    if (m_WarningAnimator) m_WarningAnimator->SetTrigger(valWarningDamagedID);
    // The negative sign makes the float show a loss; TimeGained passes its seconds unchanged.
    if (m_TimeChange) m_TimeChange->Show(-GameManager::valGameTimeDamage);
}

void GameBaseUI::TimeGained(float seconds) {
    if (m_TimeChange) m_TimeChange->Show(seconds);
}

void GameBaseUI::SetJumpGrabKind(JumpGrabKind kind) {
    m_JumpGrabKind = kind;
    SetJumpGrabImage();
}

// Picks the picture from kind and held state together, so a kind change under a pressed thumb
// shows the new kind's held picture.
void GameBaseUI::SetJumpGrabImage() {
    const bool grab = m_JumpGrabKind == JumpGrabKind::GrabButton;
    const std::string& down = grab ? m_GrabButtonDownSprite : m_JumpButtonDownSprite;
    const std::string& up = grab ? m_GrabButtonUpSprite : m_JumpButtonUpSprite;
    ShowSprite(m_JumpGrabButtonImage, m_IsJumpGrabButtonDown ? down : up);
}

// --- controls -------------------------------------------------------------------------------------

void GameBaseUI::OnLeftButtonDown() {
    m_IsLeftButton = true;
    ShowSprite(m_LeftButtonImage, m_LeftButtonDownSprite);
}

void GameBaseUI::OnLeftButtonUp() {
    m_IsLeftButton = false;
    ShowSprite(m_LeftButtonImage, m_LeftButtonUpSprite);
}

void GameBaseUI::OnRightButtonDown() {
    m_IsRightButton = true;
    ShowSprite(m_RightButtonImage, m_RightButtonDownSprite);
}

void GameBaseUI::OnRightButtonUp() {
    m_IsRightButton = false;
    ShowSprite(m_RightButtonImage, m_RightButtonUpSprite);
}

void GameBaseUI::OnJumpGrabButtonDown() {
    // Two separate flags: this one is cleared by being read, the next one by the release, and only
    // the next one chooses the picture.
    m_IsJumpGrabButtonClick = true;
    m_IsJumpGrabButtonDown = true;
    SetJumpGrabImage();
}

// The latch stays: a press released before the run controller's next frame still counts once.
void GameBaseUI::OnJumpGrabButtonUp() {
    m_IsJumpGrabButtonDown = false;
    SetJumpGrabImage();
}

void GameBaseUI::OnPauseButtonClick() {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->isReplay()) return;  // a replay's run is not the player's to pause
    gm->NoteAnswer(ReplayAnswer::PauseButton);
    gm->OpenRetirePopup();
}

// --- tutorial -------------------------------------------------------------------------------------

void GameBaseUI::OpenTutorial() {
    if (m_TutorialRoot) m_TutorialRoot->SetActive(true);
    // Must be set before UpdateTutorial, which otherwise hides everything and returns without
    // showing page 0.
    m_TutorialOn = true;
    UpdateTutorial(0);
}

void GameBaseUI::EndTutorial() {
    if (m_TutorialRoot) m_TutorialRoot->SetActive(false);
    m_TutorialOn = false;
    // With the flag already cleared this call only hides the pages and masks; m_TutorialIndex
    // keeps its last value.
    UpdateTutorial(0);
}

// Hides every page and mask first, then shows those of the given page. An index outside the list
// is stored but leaves all of them hidden.
void GameBaseUI::UpdateTutorial(int32_t index) {
    for (const TutorialStruct& page : m_Tutorial) {
        if (page.textObject) page.textObject->SetActive(false);
    }
    for (engine::GameObject* mask : m_Mask) {
        if (mask) mask->SetActive(false);
    }
    if (!m_TutorialOn) return;
    m_TutorialIndex = index;
    if (index < 0 || static_cast<size_t>(index) >= m_Tutorial.size()) return;
    const TutorialStruct& page = m_Tutorial[static_cast<size_t>(index)];
    if (page.textObject) page.textObject->SetActive(true);
    // A mask index out of range, or a null mask, shows the page's text without dimming.
    if (page.maskIndex >= 0 && static_cast<size_t>(page.maskIndex) < m_Mask.size() &&
        m_Mask[static_cast<size_t>(page.maskIndex)]) {
        m_Mask[static_cast<size_t>(page.maskIndex)]->SetActive(true);
    }
}

bool GameBaseUI::NewPressThisFrame() const {
    const engine::Input& in = input();
    const auto& touches = in.touches();
    // Of the touches only the first in the list is looked at.
    return (!touches.empty() && touches.front().phase == engine::TouchPhase::Began) ||
           in.GetMouseButtonDown(0) || NewKeyPressThisFrame();
}

// Space (which a pad's south button holds too) and Enter turn the pages for keyboard and pad players.
bool GameBaseUI::NewKeyPressThisFrame() const {
    return input().GetKeyDown(engine::Key::Space) || input().GetKeyDown(engine::Key::Enter);
}

bool GameBaseUI::TutorialTakesKeys() const {
    // If a key ends the tutorial in frame 120, this stays true for the rest of frame 120 and is
    // false in 121. The initial -1 matches no frame counted from zero.
    return m_TutorialOn || keyPageTurnFrame_ == time().frameCount;
}

// Runs whatever the time scale: a press anywhere turns the page, the last page ends the tutorial.
void GameBaseUI::Update() {
    if (!m_TutorialOn || !NewPressThisFrame()) return;
    // Noted before EndTutorial can clear the flag. Touch and mouse presses are not noted, as only
    // keys are held back.
    if (NewKeyPressThisFrame()) keyPageTurnFrame_ = time().frameCount;
    // With six pages, index 4 moves on to 5 and index 5 ends the tutorial. Adding to the index
    // rather than subtracting from the size avoids unsigned wraparound: with no pages, 0 + 1 < 0
    // is false and the first press ends it.
    if (static_cast<size_t>(m_TutorialIndex) + 1 < m_Tutorial.size()) {
        UpdateTutorial(m_TutorialIndex + 1);
    } else {
        EndTutorial();
    }
}

void GameBaseUI::UpdateTranslation() {
    for (size_t i = 0; i < m_TutorialText.size(); ++i) {
        // The key's number is the text's position in the list, from 0, so reordering the texts
        // changes which translation each one gets.
        ui::SetTranslated(m_TutorialText[i], valTutorialTextKey + std::to_string(i));
    }
    // The time a hit takes and the time a clock gives float up first in the middle of the run.
    if (m_TimeChange) m_TimeChange->Warm({-GameManager::valGameTimeDamage, GameItemTime::valItemTimeAdd});
}

}  // namespace vf
