// The game binary reading an input script: the run starts on a scripted Space press, a bad script
// stops it before the first frame, and taps press the menu's buttons by name.

#include <gtest/gtest.h>

#include <string>

#include "engine/renderer.h"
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
    };
    const Case cases[] = {
        {"Space pressed at frame 5",
         "# jump off the first rope\n5 key down Space\n7 key up Space\n"
         "8 pointer down 2 540 960\n9 pointer up 2 540 960\n",
         "\"started\": true"},
        {"no key pressed", "8 pointer move -1 540 960\n", "\"started\": false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = folder.File("input.txt");
        const std::string png = folder.File("frame.png");
        test::WriteTextFile(script, c.script);
        const test::GameRun run =
            test::RunHeadlessGame("--data-dir " + folder.File("data") + " --scene GameScene --input " +
                                  script + " --frames 20 --screenshot " + png);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("\"frames\": 20"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.started), std::string::npos) << run.output;
        EXPECT_TRUE(engine::Renderer::LoadPng(png).IsValid());
    }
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
