#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/game_app.h"
#include "app/run_report.h"
#include "data/data_manager.h"
#include "data/replay.h"
#include "data/replay_store.h"
#include "engine/engine.h"
#include "engine/frame_input.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game_ui/game_base_ui.h"
#include "game_ui/game_replay_badge.h"
#include "game_ui/game_score_popup.h"
#include "menu/main_base_ui.h"
#include "menu/main_manager.h"
#include "platform/analytics_service_fake.h"
#include "platform/game_services_local.h"
#include "platform/replay_verifier_process.h"
#include "services/analytics_manager.h"
#include "support/game_process.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace {

// Long enough for gold, hits and several trap rows; short enough for twenty seeds twice over.
constexpr int kRunFrames = 900;

struct RunResult {
    float meter = 0;
    int gold = 0;
    int hits = 0;
    uint32_t frames = 0;
    bool operator==(const RunResult&) const = default;
};

void PrintTo(const RunResult& r, std::ostream* os) {
    *os << "{meter " << r.meter << ", gold " << r.gold << ", hits " << r.hits << ", frames " << r.frames
        << "}";
}

// The bot plays while the frame times wander as a window's do (0.1 ms ticks around 1/60 s).
class WindowLikeBot : public engine::FrameInput {
public:
    explicit WindowLikeBot(vf::RunTape& tape) : tape_(tape) {}
    bool Read(engine::Engine& engine) override {
        bot_.Feed(engine.input());
        wander_ = wander_ * 1103515245u + 12345u;
        tape_.StepFrame(engine, 150 + (wander_ >> 16) % 40, 10000);
        return true;
    }

private:
    vf::RunTape& tape_;
    vf::Autoplayer bot_{vf::AutoplayPolicy::Play};
    uint32_t wander_ = 7;
};

// An autoplayed run of `seed`, ended by the results after kRunFrames frames (as retiring would):
// its replay.
vf::Replay RecordRun(uint64_t seed, bool windowTimes) {
    vf::test::TempFolder folder;
    vf::Options options = vf::test::HeadlessRun(folder, "data");
    options.seed = seed;
    options.autoplay = windowTimes ? vf::AutoplayPolicy::None : vf::AutoplayPolicy::Play;
    vf::GameApp app(options);
    std::string error;
    EXPECT_TRUE(app.Init(error)) << error;
    WindowLikeBot windowBot(app.tape());
    for (int frame = 0; frame < kRunFrames && !vf::RunHasEnded(); ++frame) {
        if (windowTimes)
            app.engine().RunFrame(windowBot);
        else
            app.StepFrame();
    }
    if (vf::GameManager* gm = vf::GameManager::instance()) gm->OpenScorePopup();
    EXPECT_TRUE(app.tape().lastRecording().has_value());
    return app.tape().lastRecording().value_or(vf::Replay{});
}

RunResult Claimed(const vf::Replay& replay) {
    return {replay.claim.meter, replay.claim.gold, replay.claim.hits, replay.claim.frames};
}

// Plays `replay` headless, as `vinefall --replay FILE --headless` does, to the end of its frames.
RunResult Play(const vf::Replay& replay) {
    vf::test::TempFolder folder;
    vf::Options options = vf::test::HeadlessRun(folder, "player");
    options.replayFile = folder.File("run.vfr");
    vf::test::WriteTextFile(options.replayFile, vf::EncodeReplay(replay));
    vf::GameApp app(options);
    std::string error;
    EXPECT_TRUE(app.Init(error)) << error;
    for (int frame = 0; frame < 4 * kRunFrames && !app.tape().playbackOver() && !vf::RunHasEnded(); ++frame)
        app.StepFrame();
    const vf::GameManager* gm = vf::GameManager::instance();
    const vf::GameBaseUI* ui = vf::GameBaseUI::instance();
    if (!gm || !ui) return {};
    return {gm->m_Meter, gm->m_Gold, ui->damagedWarnings(), app.tape().reached().frames};
}

class EveryRun : public testing::TestWithParam<uint64_t> {};

TEST_P(EveryRun, PlaysBackHeadlessToTheSameMeterGoldHitsAndEndFrame) {
    const vf::Replay replay = RecordRun(GetParam(), false);
    ASSERT_GT(replay.claim.meter, 10);
    EXPECT_EQ(Play(replay), Claimed(replay));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryRun, testing::Range<uint64_t>(1, 21),
                         [](const auto& param) { return "Seed" + std::to_string(param.param); });

TEST(Replay, ARunWithWindowFrameTimesPlaysBackHeadlessToTheSameResult) {
    const vf::Replay replay = RecordRun(5, true);
    ASSERT_EQ(replay.start.tickRate, 10000u);
    ASSERT_GT(replay.claim.meter, 10);
    EXPECT_EQ(Play(replay), Claimed(replay));
}

// The replay with its first jump press taken out, claiming what the real run reached.
vf::Replay WithoutFirstJump(const vf::Replay& replay) {
    vf::ReplayWriter writer;
    writer.Begin(replay.start);
    vf::ReplayReader reader(replay);
    bool changed = false;
    for (vf::ReplayFrame f; reader.Next(f);) {
        if (!changed && (f.flags & vf::kReplayJump)) {
            f.flags &= static_cast<uint8_t>(~vf::kReplayJump);
            changed = true;
        }
        writer.Frame(f);
    }
    EXPECT_TRUE(changed);
    return writer.Finish(replay.claim);
}

// The local leaderboard with the game's own binary checking the replays, signed in.
struct CheckingLeaderboard {
    explicit CheckingLeaderboard(const vf::test::TempFolder& folder)
        : services({folder.File("board"), false, 1, "local", "me"}) {
        vf::platform::ProcessReplayVerifierSettings verifier;
        verifier.program = VF_GAME_BINARY;
        verifier.assetsDir = VF_BUILD_ASSETS;
        verifier.scratchFolder = folder.File("checks");
        services.SetReplayVerifier(std::make_unique<vf::platform::ProcessReplayVerifier>(verifier));
        services.Authenticate(nullptr);
        services.Update();
    }
    // Submits and waits (the check runs in another process; each Update only looks at it).
    bool Submit(int64_t score, const vf::Replay& replay) {
        std::optional<bool> taken;
        services.ReportScoreWithReplay("depth", score, vf::EncodeReplay(replay),
                                       [&](bool ok) { taken = ok; });
        for (int i = 0; i < 600000 && !taken; ++i) {
            services.Update();
            usleep(1000);
        }
        return taken.value_or(false);
    }
    vf::platform::LocalGameServices services;
};

int64_t Centimetres(float meter) {
    return static_cast<int64_t>(meter * 100.0f);
}

TEST(Replay, OneInputChangedReachesAnotherMeterAndTheLeaderboardRefusesTheScoreWithIt) {
    const vf::Replay replay = RecordRun(2, false);
    const vf::Replay changed = WithoutFirstJump(replay);
    EXPECT_NE(Play(changed).meter, replay.claim.meter);

    vf::test::TempFolder folder;
    CheckingLeaderboard board(folder);
    EXPECT_FALSE(board.Submit(Centimetres(replay.claim.meter), changed));
    ASSERT_EQ(board.services.refusedScores().size(), 1u);
    EXPECT_NE(board.services.refusedScores()[0].find("its replay reaches"), std::string::npos);
    EXPECT_TRUE(board.services.LeaderboardEntries("depth").empty());

    EXPECT_TRUE(board.Submit(Centimetres(replay.claim.meter), replay));
    ASSERT_EQ(board.services.LeaderboardEntries("depth").size(), 1u);
    EXPECT_EQ(board.services.LeaderboardEntries("depth")[0].score, Centimetres(replay.claim.meter));
    EXPECT_TRUE(std::filesystem::exists(board.services.ReplayPath("depth")));
    // Without a replay, a score may only repeat the kept one.
    std::optional<bool> unproven;
    board.services.ReportScore("depth", Centimetres(replay.claim.meter) + 500,
                               [&](bool ok) { unproven = ok; });
    for (int i = 0; i < 5; ++i) board.services.Update();
    EXPECT_EQ(unproven, false);
    EXPECT_EQ(board.services.refusedScores().size(), 2u);
}

TEST(Replay, VerifyReplayPrintsTheMeterReachedAndFailsOnAMismatch) {
    const vf::Replay replay = RecordRun(4, false);
    vf::test::TempFolder folder;
    vf::test::WriteTextFile(folder.File("real.vfr"), vf::EncodeReplay(replay));
    vf::test::WriteTextFile(folder.File("changed.vfr"), vf::EncodeReplay(WithoutFirstJump(replay)));
    const vf::test::GameRun real = vf::test::RunHeadlessGame("--verify-replay " + folder.File("real.vfr") +
                                                             " --data-dir " + folder.File("a"));
    EXPECT_EQ(real.status, 0) << real.output;
    EXPECT_NE(real.output.find("verified"), std::string::npos) << real.output;
    const vf::test::GameRun changed = vf::test::RunHeadlessGame(
        "--verify-replay " + folder.File("changed.vfr") + " --data-dir " + folder.File("b"));
    EXPECT_EQ(changed.status, 1) << changed.output;
    EXPECT_NE(changed.output.find("MISMATCH"), std::string::npos) << changed.output;
}

// --- watching the best run ------------------------------------------------------------------------

struct Record {
    int gold = 0;
    float highScore = 0;
    size_t keptRuns = 0;
};

Record StoredRecord(const vf::test::TempFolder& folder) {
    Record r;
    if (const vf::DataManager* data = vf::DataManager::instance()) {
        r.gold = data->GetGold();
        r.highScore = data->GetHighScore();
    }
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.File("data/replays"), ec), end; !ec && it != end;
         it.increment(ec))
        ++r.keptRuns;
    return r;
}

// Steps until `done` holds; false when it never does within `frames`.
template <class Done>
bool StepUntil(vf::GameApp& app, Done done, int frames = 2000) {
    for (int i = 0; i < frames && !done(); ++i) app.StepFrame();
    return done();
}

const vf::GameReplayBadge* Badge() {
    const vf::GameBaseUI* ui = vf::GameBaseUI::instance();
    engine::GameObject* holder = ui ? ui->gameObject().FindChild("ReplayBadge") : nullptr;
    return holder ? holder->GetComponent<vf::GameReplayBadge>() : nullptr;
}

// The player's keys, pressed every frame of a replay, have no say in it.
void PressEverything(vf::GameApp& app) {
    for (const engine::Key key : {engine::Key::Space, engine::Key::Left, engine::Key::Right})
        app.engine().input().KeyDown(key);
}

// From the results of a run: the first tap while the dialog scales in does nothing, a tap once it is
// open plays the best run (a second finger in the same frame changes nothing) under the badge; the
// player's keys have no say, nothing is banked, kept or reported as a game played, and the game is
// back in the menu at its end.
TEST(WatchBestRun, FromTheResultsItPlaysUnderTheBadgeChangesNothingAndEndsInTheMenu) {
    vf::test::TempFolder folder;
    vf::Options options = vf::test::HeadlessRun(folder, "data");
    options.seed = 6;
    options.autoplay = vf::AutoplayPolicy::Play;
    vf::platform::FakeAnalyticsService analytics;  // takes the events from the end of the run on
    vf::GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Init(error)) << error;
    for (int frame = 0; frame < kRunFrames; ++frame) app.StepFrame();
    vf::GameManager::instance()->OpenScorePopup();
    vf::AnalyticsManager::instance()->SetService(&analytics);
    const float claimed = app.tape().lastRecording()->claim.meter;
    vf::GameScorePopup* results = vf::GameScorePopup::instance();
    ASSERT_TRUE(results && results->m_WatchButton->activeSelf());
    app.StepFrame();
    ASSERT_TRUE(results->isOpening());
    results->OnWatchButtonClick();
    EXPECT_FALSE(app.tape().playing());
    ASSERT_TRUE(StepUntil(app, [&] { return !results->isOpening(); }));
    const Record before = StoredRecord(folder);
    results->OnWatchButtonClick();
    results->OnWatchButtonClick();
    EXPECT_TRUE(app.tape().playing());

    ASSERT_TRUE(StepUntil(app, [] {
        const vf::GameManager* gm = vf::GameManager::instance();
        return gm && gm->isReplay() && Badge() && Badge()->m_Badge->activeSelf();
    }));
    EXPECT_TRUE(Badge()->m_Badge->activeSelf());
    EXPECT_EQ(Badge()->m_Text->text(), "Replay");
    ASSERT_TRUE(StepUntil(app, [&] {
        PressEverything(app);
        return app.tape().playbackOver();
    }));
    EXPECT_EQ(vf::GameManager::instance()->m_Meter, claimed);
    ASSERT_TRUE(StepUntil(app, [] { return vf::MainManager::instance() != nullptr; }));
    EXPECT_FALSE(app.tape().playing());
    const Record after = StoredRecord(folder);
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.highScore, before.highScore);
    EXPECT_EQ(after.keptRuns, before.keptRuns);
    // The run was reported when it was played: its replay ending is no second game.
    for (const auto& event : analytics.events()) EXPECT_NE(event.name, "GameEnd");
}

TEST(WatchBestRun, TheHomeScreenOffersItOnlyWhenABestRunIsKept) {
    vf::test::TempFolder folder;
    vf::Options options = vf::test::HeadlessRun(folder, "data");
    options.scene = "MainScene";
    {
        vf::GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Init(error)) << error;
        app.StepFrame();
        ASSERT_NE(vf::MainBaseUI::instance(), nullptr);
        EXPECT_FALSE(vf::MainBaseUI::instance()->m_WatchButton->activeSelf());
    }
    vf::ReplayStore(folder.File("data")).Save(RecordRun(7, false));
    vf::GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Init(error)) << error;
    app.StepFrame();
    vf::MainBaseUI* home = vf::MainBaseUI::instance();
    ASSERT_TRUE(home && home->m_WatchButton->activeSelf());
    home->OnWatchBestRunButtonClick();
    ASSERT_TRUE(StepUntil(app, [] {
        const vf::GameManager* gm = vf::GameManager::instance();
        return gm && gm->isReplay() && Badge() && Badge()->m_Badge->activeSelf();
    }));
}

// A session as a player has it: the logo, the menu with its attract mode (its own bodies in the one
// physics world, its own draws from the engine's random source), the start button, then the run.
TEST(Replay, ARunStartedFromTheMenuPlaysBackToTheSameResult) {
    vf::test::TempFolder folder;
    vf::Options options = vf::test::HeadlessRun(folder, "data");
    options.scene.clear();
    options.seed = 3;
    options.autoplay = vf::AutoplayPolicy::Play;
    vf::Replay replay;
    {
        vf::GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Init(error)) << error;
        ASSERT_TRUE(StepUntil(app, [] { return vf::MainBaseUI::instance() != nullptr; }));
        for (int frame = 0; frame < 300; ++frame) app.StepFrame();  // the attract mode runs a while
        vf::MainBaseUI::instance()->OnStartButtonClick();
        ASSERT_TRUE(StepUntil(app, [] { return vf::GameManager::instance() != nullptr; }));
        for (int frame = 0; frame < kRunFrames; ++frame) app.StepFrame();
        vf::GameManager::instance()->OpenScorePopup();
        ASSERT_TRUE(app.tape().lastRecording());
        replay = *app.tape().lastRecording();
    }
    ASSERT_GT(replay.claim.meter, 10);
    EXPECT_EQ(Play(replay), Claimed(replay));
}

}  // namespace
