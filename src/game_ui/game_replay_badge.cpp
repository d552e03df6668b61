/*
 * Start settles once whether this run is a replay; Update then polls for its end and asks for the
 * menu a single time.
 */
#include "game_ui/game_replay_badge.h"

#include "engine/clock.h"
#include "engine/game_object.h"
#include "framework/ui_build.h"
#include "game/game_manager.h"
#include "game/run_tape.h"

namespace vf {

void GameReplayBadge::Start() {
    const GameManager* gm = GameManager::instance();
    shown_ = gm && gm->isReplay();
    if (m_Badge) m_Badge->SetActive(shown_);
    if (shown_) ui::SetTranslated(m_Text, valTextKey);
}

void GameReplayBadge::Update() {
    GameManager* gm = GameManager::instance();
    if (!shown_ || leaving_ || !gm || !gm->m_Tape) return;
    const bool over = gm->isEnded() || gm->m_Tape->playbackOver();
    if (!over) return;
    const double now = time().realtimeSinceStartup;
    // A negative value means no end seen yet, so only the first such frame stamps the time: ended
    // at 10.0, it leaves from 12.5.
    if (overAt_ < 0) overAt_ = now;
    if (now - overAt_ < valBackToMenuDelay) return;
    leaving_ = true;
    gm->ScorePopupBackButtonClick();
}

}  // namespace vf
