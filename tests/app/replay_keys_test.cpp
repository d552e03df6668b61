#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/headless_input.h"
#include "app/input_script.h"
#include "app/run_report.h"
#include "data/replay.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/game_manager.h"
#include "game_ui/game_base_ui.h"
#include "game_ui/game_resume_timer.h"
#include "game_ui/game_retire_popup.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace {

// What a player sees of a run at the end of a frame.
struct Seen {
    uint64_t frame = 0;
    float meter = 0;
    float timer = 0;
    bool retireShown = false;
    bool retireClosing = false;
    int countdownDigit = 0;
    float timeScale = 0;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{frame " << s.frame << ", meter " << s.meter << ", timer " << s.timer << ", retire "
        << s.retireShown << (s.retireClosing ? " closing" : "") << ", digit " << s.countdownDigit
        << ", time scale " << s.timeScale << "}";
}

Seen SeeFrame(vf::GameApp& app, const vf::GameManager& gm) {
    Seen s;
    s.frame = app.engine().time().frameCount;
    s.meter = gm.m_Meter;
    s.timer = gm.m_Timer;
    if (const vf::GameRetirePopup* retire = vf::GameRetirePopup::instance()) {
        s.retireShown = retire->gameObject().activeSelf();
        s.retireClosing = retire->isClosing();
    }
    if (const vf::GameResumeTimer* countdown = vf::GameResumeTimer::instance())
        s.countdownDigit = countdown->shownDigit();
    s.timeScale = app.engine().timeScale();
    return s;
}

// Where two runs first differ, frame by frame; empty when they are the same.
std::string FirstDifference(const std::vector<Seen>& played, const std::vector<Seen>& live) {
    std::ostringstream out;
    for (size_t i = 0; i < played.size() && i < live.size(); ++i) {
        if (played[i] == live[i]) continue;
        out << "played ";
        PrintTo(played[i], &out);
        out << " where live was ";
        PrintTo(live[i], &out);
        return out.str();
    }
    if (played.size() != live.size()) out << played.size() << " frames played, " << live.size() << " live";
    return out.str();
}

struct Session {
    std::vector<Seen> seen;
    vf::ReplayClaim reached;
    std::optional<vf::Replay> recording;
};

vf::Options SeededRun(const vf::test::TempFolder& folder, const std::string& data) {
    vf::Options options = vf::test::HeadlessRun(folder, data);
    options.seed = 3;
    return options;
}

// Runs the game headless frame by frame, with `script` as its input (none: a replay plays), until the
// run has ended or its replay is over.
Session RunSession(vf::Options options, const std::string& script) {
    Session session;
    vf::GameApp app(options);
    std::string error;
    EXPECT_TRUE(app.Init(error)) << error;
    if (!script.empty()) {
        vf::InputScript parsed = vf::ParseInputScript(script, "dialogs.txt");
        EXPECT_TRUE(parsed.ok());
        auto* input = dynamic_cast<vf::HeadlessInput*>(app.headlessInput());
        EXPECT_NE(input, nullptr);
        if (!input) return session;
        input->SetScript(std::make_unique<vf::ScriptedInput>(std::move(parsed.events), "dialogs.txt"));
    }
    for (int frame = 0; frame < 3000 && !vf::RunHasEnded(); ++frame) {
        if (app.tape().playing() && app.tape().playbackOver()) break;
        EXPECT_TRUE(app.StepFrame());
        if (const vf::GameManager* gm = vf::GameManager::instance())
            session.seen.push_back(SeeFrame(app, *gm));
    }
    session.reached = app.tape().reached();
    if (const vf::GameManager* gm = vf::GameManager::instance()) {
        session.reached.meter = gm->m_Meter;
        session.reached.gold = gm->m_Gold;
    }
    if (const vf::GameBaseUI* ui = vf::GameBaseUI::instance()) session.reached.hits = ui->damagedWarnings();
    session.recording = app.tape().lastRecording();
    return session;
}

std::string Press(int frame, const char* key) {
    return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) + " key up " + key +
           "\n";
}

struct KeyedDialogs {
    const char* name;
    std::string script;
};

// The tutorial's pages turned, a jump, play; then the retire dialog answered by the keys.
std::string Opening() {
    std::string s;
    for (int frame = 10; frame < 70; frame += 10) s += Press(frame, "Space");
    s += Press(120, "Space");
    return s + "125 key down Right\n145 key up Right\n";
}

std::string AfterTheCountdown() {
    std::string s;
    for (int frame = 440; frame < 500; frame += 40) s += Press(frame, "Space");
    return s + "450 key down Left\n470 key up Left\n";
}

class KeyAnsweredDialog : public testing::TestWithParam<KeyedDialogs> {};

// A run whose dialogs were answered by the keyboard focus plays back headless frame for frame: the
// dialog closes, the countdown counts and the run goes on in the same frames, and it reaches the same
// meter, gold, hits and end frame.
TEST_P(KeyAnsweredDialog, PlaysBackFrameForFrameToTheSameResult) {
    vf::test::TempFolder folder;
    const Session live = RunSession(SeededRun(folder, "live"), GetParam().script);
    ASSERT_TRUE(live.recording.has_value());
    ASSERT_GT(live.recording->claim.meter, 1);

    vf::Options playback = SeededRun(folder, "playback");
    playback.replayFile = folder.File("run.vfr");
    vf::test::WriteTextFile(playback.replayFile, vf::EncodeReplay(*live.recording));
    const Session played = RunSession(playback, "");

    EXPECT_EQ(FirstDifference(played.seen, live.seen), "");
    const vf::ReplayClaim& claim = live.recording->claim;
    EXPECT_EQ(played.reached.meter, claim.meter);
    EXPECT_EQ(played.reached.gold, claim.gold);
    EXPECT_EQ(played.reached.hits, claim.hits);
    EXPECT_EQ(played.reached.frames, claim.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAnsweredDialog,
    testing::Values(
        // No by Enter: the countdown, the run goes on; later Yes by Tab and Space: the results.
        KeyedDialogs{"NoByEnterThenYesByTabAndSpace", Opening() + Press(150, "Escape") + Press(220, "Enter") +
                                                          AfterTheCountdown() + Press(510, "Escape") +
                                                          Press(570, "Tab") + Press(600, "Space")},
        // Yes at once: the first arrow shows the focus on No, the second moves it to Yes, then Enter.
        KeyedDialogs{"YesByArrowAndEnter", Opening() + Press(150, "Escape") + Press(200, "Left") +
                                               Press(210, "Left") + Press(230, "Enter")}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
