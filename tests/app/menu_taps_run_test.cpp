// The game binary driven only by taps on named buttons: a draw from a stored record of 5000 gold,
// and free gold through the local ad on a fresh install.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

// Runs the game binary with `arguments` (not headless), feeding `input`; gives what it printed.
std::string RunTool(const std::string& arguments, const std::string& inputFile) {
    const std::string command = std::string(VF_GAME_BINARY) + " " + arguments + " < " + inputFile + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(MenuTapsRun, ADrawFromTheCollectionSpendsThePriceOnOneMoreCharacter) {
    test::TempFolder folder;
    const std::string data = " --data-dir " + folder.File("data");
    const std::string record = folder.File("record.json");
    test::WriteTextFile(record,
                        R"({"gold":5000,"highscore":0,"CharacterSkinSelect":0,"CharacterSkinHave":"y"})");
    RunTool("--encode-save" + data, record);

    const std::string script = folder.File("draw.txt");
    // The menu is in by frame 200; each dialog has finished opening 20 frames after its tap.
    test::WriteTextFile(script, "200 tap CharacterButton\n230 tap GachaButton\n");
    const test::GameRun run = test::RunHeadlessGame(data + " --input " + script + " --frames 360");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"MainSkinSelectPopup\""), std::string::npos) << run.output;

    const std::string stored = RunTool("--decode-save" + data, "/dev/null");
    EXPECT_NE(stored.find("\"gold\":4000"), std::string::npos) << "5000 - gachaGold (1000)\n" << stored;
    const size_t owned = stored.find("\"CharacterSkinHave\":\"");
    ASSERT_NE(owned, std::string::npos) << stored;
    const std::string flags = stored.substr(owned + 21, 9);
    EXPECT_EQ(CountLines(flags, "y"), 2) << flags;
    const std::string events = test::ReadTextFile(folder.File("data/analytics.jsonl"));
    EXPECT_EQ(CountLines(events, "\"Gacha\""), 1) << events;
}

TEST(MenuTapsRun, FreeGoldThroughTheLocalAdOnAFreshInstallLeaves450Gold) {
    test::TempFolder folder;
    const std::string data = " --data-dir " + folder.File("data");
    const std::string script = folder.File("shop.txt");
    // The local ad is ready 3 s after start, plays and closes by itself; then the gold dialog's OK.
    test::WriteTextFile(script, "200 tap ShopButton\n230 tap FreeGoldButton\n1400 tap GoldOkButton\n");
    const test::GameRun run = test::RunHeadlessGame(data + " --input " + script + " --frames 1440");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string stored = RunTool("--decode-save" + data, "/dev/null");
    EXPECT_NE(stored.find("\"gold\":450"), std::string::npos) << stored;
}

}  // namespace
}  // namespace vf
