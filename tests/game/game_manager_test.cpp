/*
 * Plays runs on a stepped clock and checks the rules that tie the manager, the player, the ropes
 * and the UI together: timer, hits, steering, grabbing, meters and pause. RegisterTemplates comes
 * before StartRun, which lays out the shaft from the registered patterns. The tests then set the
 * timer, the meter or the player's position directly and call the manager or step frames. Key
 * presses take effect in the next step.
 */
#include "game/run_fixture.h"

namespace {

using GameRun = RunFixture;

TEST_F(GameRun, StartsHangingMidRopeWithAFullTimerAndAPatternFirst) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    vf::GameRope* first = gm->m_Shaft.m_Rope[0];
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->gameObject().localPosition().x, 0);
    // The top at 500 and the bottom at -500 make the rope 1000 long, so the player at 0 hangs
    // exactly in its middle.
    EXPECT_FLOAT_EQ(first->gameObject().localPosition().y, 500);
    EXPECT_FLOAT_EQ(first->GetBotPositionY(), -500);
    EXPECT_TRUE(player().isOnRope());
    EXPECT_FLOAT_EQ(player().gameObject().localPosition().x, 0);
    EXPECT_FLOAT_EQ(player().gameObject().localPosition().y, 0);
    EXPECT_FLOAT_EQ(gm->m_Timer, 30);
    EXPECT_FALSE(gm->m_IsStarted);
    ASSERT_NE(gm->m_Trap[0][0][0], nullptr);  // the first object line at -450 holds a pattern
    EXPECT_FLOAT_EQ(gm->m_Trap[0][0][0]->gameObject().localPosition().y, -450);
    // The pattern is 600 high, so the line after it lies at -450 - 600 = -1050.
    EXPECT_FLOAT_EQ(gm->m_Shaft.m_NextObjectLineY, -1050);
    EXPECT_EQ(gm->m_Shaft.m_SpawnTrapLineCount, 2);
    EXPECT_FLOAT_EQ(gm->m_Meter, 0);
}

TEST_F(GameRun, TheTimerWaitsForTheFirstPressEvenAGrabInTheAir) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    // A full second without a press must not cost any time.
    StepFrames(60);
    EXPECT_FLOAT_EQ(gm->m_Timer, 30);
    player().SetOnRope(false);
    player().gameObject().SetLocalPosition({300, 0, 0});  // no rope in reach
    PressJump();
    Step();
    // The press grabs nothing here and still starts the run.
    EXPECT_TRUE(gm->m_IsStarted);
    EXPECT_FALSE(player().isOnRope());
    StepFrames(30);
    // Thirty frames are half a second; the tolerance leaves room for the frame of the press
    // itself.
    EXPECT_NEAR(gm->m_Timer, 29.5f, 0.02f);
}

TEST_F(GameRun, TrapHitsCostFifteenSecondsOrEndTheControls) {
    RegisterTemplates({{600}}, {0});
    // A hit takes 15 seconds. From 15.5 half a second is left and the player is thrown off the
    // rope and made invulnerable. From exactly 15 nothing is left, so the controls end instead and
    // the player stays on the rope.
    struct Case {
        float timer;
        float expectTimer;
        bool controls;
        bool thrown;
    } cases[] = {{15.5f, 0.5f, true, true}, {15.0f, 0, false, false}, {30, 15, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hit with " << c.timer << " s left");
        // A new run for each case, because invulnerability from the previous hit would make the
        // next one count for nothing.
        StartRun();
        gm->m_Timer = c.timer;
        gm->Trapped();
        EXPECT_FLOAT_EQ(gm->m_Timer, c.expectTimer);
        EXPECT_EQ(gm->m_IsControlEnable, c.controls);
        EXPECT_EQ(!player().isOnRope(), c.thrown);
        EXPECT_EQ(player().isGod(), c.thrown);
        EXPECT_EQ(ui->m_JumpGrabKind, vf::GameBaseUI::JumpGrabKind::GrabButton);
        EXPECT_EQ(ui->damagedWarnings(), 1);
    }
}

TEST_F(GameRun, AHitThatEmptiesTheTimerBeforeTheFirstPressEndsTheRun) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    ASSERT_FALSE(gm->m_IsStarted);
    // Less than the 15 seconds a hit costs. The clock is not running before the first press, so
    // the end has to be noticed without it.
    gm->m_Timer = 10;
    gm->Trapped();
    Step();
    EXPECT_TRUE(gm->isEnded());
    EXPECT_TRUE(gm->isRetryed);
    EXPECT_TRUE(gm->m_IsStopped);
}

TEST_F(GameRun, AHitWhileInvulnerableChangesNothing) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    gm->Trapped();
    const int warnings = ui->damagedWarnings();
    StepFrames(30);  // 0.5 s: still invulnerable
    gm->Trapped();
    // The run has not started, so the half second costs nothing: 30 - 15 is 15, and a second hit
    // would have left 0.
    EXPECT_FLOAT_EQ(gm->m_Timer, 15);
    EXPECT_EQ(ui->damagedWarnings(), warnings);
}

TEST_F(GameRun, TimeItemsAddFiveSecondsUpToThirty) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    // The warning goes by the new value: 0.5 rises to 5.5 and shows none, while -2 only reaches 3
    // and keeps it on. A timer below zero is added to as it stands, not raised to 0 first.
    struct Case {
        float before, after;
        bool warning;
    } cases[] = {{28, 30, false}, {4, 9, false}, {27, 30, false}, {0.5f, 5.5f, false}, {-2, 3, true}};
    for (const Case& c : cases) {
        gm->m_Timer = c.before;
        gm->GetItemTime(5);
        EXPECT_FLOAT_EQ(gm->m_Timer, c.after) << "from " << c.before;
        EXPECT_EQ(ui->timeWarningOn(), c.warning) << "from " << c.before;
        EXPECT_FLOAT_EQ(ui->shownTimerFill(), c.after / 30);
    }
}

TEST_F(GameRun, ArrowsSteerOnlyInTheAirAndLeftWins) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    engine.input().KeyDown(engine::Key::Left);
    engine.input().KeyDown(engine::Key::Right);
    Step();
    EXPECT_FLOAT_EQ(player().m_Rigidbody2D->velocity().x, 0);  // hanging: nothing moves
    EXPECT_TRUE(player().isOnRope());
    player().SetOnRope(false);
    Step();
    EXPECT_FLOAT_EQ(player().m_Rigidbody2D->velocity().x, -3);
    // Right has been held all along, so it takes over without a new press.
    engine.input().KeyUp(engine::Key::Left);
    Step();
    EXPECT_FLOAT_EQ(player().m_Rigidbody2D->velocity().x, 3);
}

TEST_F(GameRun, JumpThenGrabTheRopeInReach) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    PressJump();
    Step();
    // The key has to come up first for the next PressJump to count as a new press.
    ReleaseJump();
    EXPECT_FALSE(player().isOnRope());
    EXPECT_EQ(ui->m_JumpGrabKind, vf::GameBaseUI::JumpGrabKind::GrabButton);
    // 60 to the side is within reach, and the grab must then pull the player onto the rope's x of
    // 0.
    player().gameObject().SetLocalPosition({60, 100, 0});
    PressJump();
    Step();
    EXPECT_TRUE(player().isOnRope());
    EXPECT_FLOAT_EQ(player().gameObject().localPosition().x, 0);
    EXPECT_NEAR(player().gameObject().localPosition().y, 100,
                15);  // level with the rope: it keeps its height
    EXPECT_EQ(ui->m_JumpGrabKind, vf::GameBaseUI::JumpGrabKind::JumpButton);
    const float y = player().gameObject().localPosition().y;
    StepFrames(10);
    EXPECT_FLOAT_EQ(player().gameObject().localPosition().y, y);  // hanging: nothing moves it
}

TEST_F(GameRun, DifficultyLevelCountsTheRowsReachedFromTheSecondOn) {
    // The second list gives the meters at which each row begins. The first entry is not consulted:
    // at 0 meters the level is 0 although 999 is far off. Reaching a value exactly is enough, so
    // 99.9 gives 0 and 100 gives 1, and beyond the last row the level stays at 2.
    RegisterTemplates({{600}, {600}, {600}}, {999, 100, 500});
    StartRun();
    struct Case {
        float meter;
        int level;
    } cases[] = {{0, 0}, {99.9f, 0}, {100, 1}, {499, 1}, {500, 2}, {5000, 2}};
    for (const Case& c : cases) {
        gm->m_Meter = c.meter;
        EXPECT_EQ(gm->DifficultyLevel(), c.level) << "meter " << c.meter;
    }
}

TEST_F(GameRun, TheCameraNeverRisesAndOnlyItsDescentCountsAsMeters) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    player().SetOnRope(false);
    player().gameObject().SetLocalPosition({0, -960, 0});
    Step();
    EXPECT_NEAR(gm->m_Meter, 10, 0.01f);  // 960 pixels of descent are 10 meters
    // Going back up by 1360 pixels must neither add meters nor take any away.
    player().gameObject().SetLocalPosition({0, 400, 0});
    Step();
    EXPECT_NEAR(gm->m_Meter, 10, 0.01f);
}

TEST_F(GameRun, PauseFreezesTheLoopAndResumeLetsItGoOn) {
    RegisterTemplates({{600}}, {0});
    StartRun();
    // Starts the timer; without a press it would stand still anyway and the pause would prove
    // nothing.
    PressJump();
    Step();
    gm->PauseGame();
    const float timer = gm->m_Timer;
    StepFrames(30);
    EXPECT_FLOAT_EQ(gm->m_Timer, timer);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
    gm->ResumeGame();
    StepFrames(30);
    EXPECT_LT(gm->m_Timer, timer);
}

}  // namespace
