/*
 * Boots the game headlessly with its data in a temporary folder, steps it until a run is under
 * way, and then reports a lost focus, once in live play and once during the resume countdown. Both
 * tests read the result from shared state: the GameManager's stopped flag, the engine's time
 * scale, and which of the popup and the timer is active. Those singletons are looked up only after
 * Init and some frames.
 */
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "engine/engine.h"
#include "game/game_manager.h"
#include "game_ui/game_resume_timer.h"
#include "game_ui/game_retire_popup.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace {

TEST(AppFocus, LosingTheFocusInARunOpensTheRetireDialogOverAFrozenRun) {
    vf::test::TempFolder folder;
    const vf::Options options = vf::test::HeadlessRun(folder);
    vf::GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Init(error)) << error;
    for (int i = 0; i < 10; ++i) app.StepFrame();
    vf::GameManager* gm = vf::GameManager::instance();
    ASSERT_NE(gm, nullptr);
    app.OnFocusLost();
    // The checks wait 20 frames, so the pause has to last and not merely be set for a moment.
    for (int i = 0; i < 20; ++i) app.StepFrame();
    EXPECT_TRUE(gm->m_IsStopped);
    EXPECT_FLOAT_EQ(app.engine().timeScale(), 0);
    ASSERT_NE(vf::GameRetirePopup::instance(), nullptr);
    EXPECT_TRUE(vf::GameRetirePopup::instance()->gameObject().activeSelf());
    app.OnFocusLost();  // already paused: nothing more opens
    EXPECT_TRUE(vf::GameRetirePopup::instance()->gameObject().activeSelf());
}

TEST(AppFocus, LosingTheFocusDuringTheResumeCountdownPausesTheRun) {
    vf::test::TempFolder folder;
    const vf::Options options = vf::test::HeadlessRun(folder);
    vf::GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Init(error)) << error;
    for (int i = 0; i < 10; ++i) app.StepFrame();
    vf::GameManager* gm = vf::GameManager::instance();
    ASSERT_NE(gm, nullptr);
    // The 3-2-1 countdown as after declining the retire dialog: the run stays paused under it.
    gm->PauseGame();
    gm->RetirePopupNoButtonClickAndClose();
    ASSERT_TRUE(vf::GameResumeTimer::instance()->gameObject().activeSelf());
    // Half a second at 60 frames a second, so the focus goes while the countdown is still running.
    for (int i = 0; i < 30; ++i) app.StepFrame();
    app.OnFocusLost();
    for (int i = 0; i < 300; ++i) app.StepFrame();  // five seconds: the countdown would have ended
    EXPECT_TRUE(gm->m_IsStopped);
    EXPECT_FLOAT_EQ(app.engine().timeScale(), 0);
    EXPECT_TRUE(vf::GameRetirePopup::instance()->gameObject().activeSelf());
    EXPECT_FALSE(vf::GameResumeTimer::instance()->gameObject().activeSelf());
}

}  // namespace
