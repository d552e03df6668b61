/*
 * Runs the countdown as a coroutine that keeps one digit active at a time and finishes through
 * OnCloseEnd, the same path Stop takes, so a completed and an interrupted countdown both resume
 * the game.
 */
#include "game_ui/game_resume_timer.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "framework/ui_sound.h"
#include "game/game_manager.h"

namespace vf {

void GameResumeTimer::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void GameResumeTimer::Open() {
    Popup::Open();
}

void GameResumeTimer::Show(engine::GameObject* digit, bool on) {
    if (digit) digit->SetActive(on);
}

int GameResumeTimer::shownDigit() const {
    if (!gameObject().activeInHierarchy()) return 0;
    if (m_3 && m_3->activeSelf()) return 3;
    if (m_2 && m_2->activeSelf()) return 2;
    if (m_1 && m_1->activeSelf()) return 1;
    return 0;
}

// Each digit stays for one second of real time; the first second starts counting in this frame.
engine::Task GameResumeTimer::OpenCoroutine() {
    // An interrupted countdown can leave its digit active, so all three are cleared first.
    Show(m_3, false);
    Show(m_2, false);
    Show(m_1, false);
    engine::GameObject* digits[] = {m_3, m_2, m_1};
    Show(m_3, true);
    ui::PlaySound(m_SoundSource, valTickSound);
    for (int d = 0; d < 3; ++d) {
        // Time beyond the full second is dropped: 0.7 + 0.4 ends the digit at 1.1, and the next
        // starts from 0.
        float accumulated = 0;
        for (;;) {
            accumulated += time().unscaledDeltaTime;
            if (accumulated >= 1) break;
            co_await engine::NextFrame{};
        }
        Show(digits[d], false);
        if (d == 2) break;
        Show(digits[d + 1], true);
        ui::PlaySound(m_SoundSource, valTickSound);
        // Without this wait the next digit would count the same frame's delta again.
        co_await engine::NextFrame{};
    }
    gameObject().SetActive(false);
    ui::PlaySound(m_SoundSource, valGoSound);
    Popup::OnOpenEnd();
    OnCloseEnd();
}

void GameResumeTimer::OnCloseEnd() {
    Popup::OnOpenEnd();  // a countdown cut short never blocks the next Open
    if (GameManager* gm = GameManager::instance())
        gm->ResumeGame();
    else
        engine().SetTimeScale(1);
    // Runs after time has been resumed above.
    Popup::OnCloseEnd();
}

}  // namespace vf
