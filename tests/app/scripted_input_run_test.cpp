// The game binary reading an input script: the run starts on a scripted Space press, a bad script
// stops it before the first frame, and taps press the menu's buttons by name.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/renderer.h"
#include "game/game_manager.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

TEST(ScriptedInputRun, ASpacePressStartsTheRunAndTheFrameIsSaved) {
    test::TempFolder folder;
    struct Case {
        const char* what;
        const char* script;
        const char* started;
        const char* tutorial;
    };
    // A first run shows the tutorial's six pages; Space turns them, and only then jumps.
    const std::string sixPages =
        "1 key down Space\n2 key up Space\n3 key down Space\n4 key up Space\n5 key down Space\n"
        "6 key up Space\n7 key down Space\n8 key up Space\n9 key down Space\n10 key up Space\n"
        "11 key down Space\n12 key up Space\n";
    const std::string jump = sixPages +
                             "# jump off the first rope\n13 key down Space\n14 key up Space\n"
                             "15 pointer down 2 540 960\n16 pointer up 2 540 960\n";
    const Case cases[] = {
        {"six Space presses end the tutorial, the seventh jumps", jump.c_str(), "\"started\": true",
         "\"tutorial\": false"},
        {"Space presses while the tutorial shows only turn its pages",
         "1 key down Space\n2 key up Space\n3 key down Space\n4 key up Space\n", "\"started\": false",
         "\"tutorial\": true"},
        {"no key pressed", "8 pointer move -1 540 960\n", "\"started\": false", "\"tutorial\": true"},
    };
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A data folder each: the first run's tutorial is shown once, then switched off.
        const std::string data = folder.File("data" + std::to_string(runs++));
        const std::string script = folder.File("input.txt");
        const std::string png = folder.File("frame.png");
        test::WriteTextFile(script, c.script);
        const test::GameRun run = test::RunHeadlessGame("--data-dir " + data + " --scene GameScene --input " +
                                                        script + " --frames 20 --screenshot " + png);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("\"frames\": 20"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.started), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.tutorial), std::string::npos) << run.output;
        EXPECT_TRUE(engine::Renderer::LoadPng(png).IsValid());
    }
}

// A player with a keyboard only: the tutorial ends on Space presses, then the run plays on the
// same keys, one jump and steering to the left, and goes down.
TEST(ScriptedInputRun, AKeyboardOnlyRunEndsTheTutorialBySpaceAndThenPlays) {
    test::TempFolder folder;
    std::string script;
    for (int page = 0; page < 6; ++page) {
        script += std::to_string(2 * page + 1) + " key down Space\n" + std::to_string(2 * page + 2) +
                  " key up Space\n";
    }
    script += "20 key down Space\n21 key up Space\n30 key down Left\n50 key up Left\n";
    test::WriteTextFile(folder.File("input.txt"), script);
    const test::GameRun run =
        test::RunHeadlessGame("--data-dir " + folder.File("data") + " --scene GameScene --input " +
                              folder.File("input.txt") + " --frames 150");
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json report = nlohmann::json::parse(run.output.substr(run.output.find('{')));
    EXPECT_FALSE(report["tutorial"].get<bool>());
    EXPECT_TRUE(report["started"].get<bool>());
    EXPECT_FALSE(report["player"]["onRope"].get<bool>());
    EXPECT_LT(report["player"]["x"].get<float>(), -50) << "steered left";
    EXPECT_GT(report["meter"].get<float>(), 5) << "went down";
    EXPECT_LT(report["timer"].get<float>(), vf::GameManager::valGameTime) << "the timer runs";
}

TEST(ScriptedInputRun, ABadLineNamesFileAndLineAndNothingRuns) {
    test::TempFolder folder;
    const std::string script = folder.File("bad input.txt");
    test::WriteTextFile(script, "1 key down Space\n\n3 key down Jump\n");
    const test::GameRun run =
        test::RunHeadlessGame("--data-dir " + folder.File("data") + " --input '" + script + "' --frames 5");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(script + ":3: unknown key \"Jump\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\"frames\""), std::string::npos) << "no report: no frame ran\n" << run.output;
}

// Frame 200 is well after the logo and the transition have brought the menu in.
TEST(ScriptedInputRun, TheHomeScreenListsItsButtonsAndATapOnStartBeginsARun) {
    test::TempFolder folder;
    const std::string data = " --data-dir " + folder.File("data");
    const test::GameRun list = test::RunHeadlessGame(data + " --list-ui --frames 200");
    ASSERT_EQ(list.status, 0) << list.output;
    for (const char* name :
         {"CharacterButton", "ShopButton", "SettingButton", "RankingButton", "StartButton"})
        EXPECT_NE(list.output.find(std::string(name) + "\n"), std::string::npos) << name << "\n"
                                                                                 << list.output;
    EXPECT_EQ(list.output.find("\"frames\""), std::string::npos) << "the names instead of the report";

    const std::string script = folder.File("start.txt");
    test::WriteTextFile(script, "201 tap StartButton\n");
    const test::GameRun run = test::RunHeadlessGame(data + " --input " + script + " --frames 320");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"scene\": \"GameScene\""), std::string::npos) << run.output;
}

TEST(ScriptedInputRun, ATapOnAnElementThatIsNotShownStopsTheRunWithStatus2) {
    test::TempFolder folder;
    const std::string script = folder.File("taps.txt");
    // At frame 3 the logo is up: no menu button yet.
    test::WriteTextFile(script, "# the menu is not in yet\n3 tap StartButton\n");
    const test::GameRun run =
        test::RunHeadlessGame("--data-dir " + folder.File("data") + " --input " + script + " --frames 10");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(script + ":2: no active UI element \"StartButton\""), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("\"frames\""), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vf
