#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

// The menu is in from about frame 180 of a plain start; each dialog is fully open 0.2 s after it
// was asked for.
constexpr const char* kSaveScript =
    "200 tap SettingButton\n"
    "230 tap CloudSaveButton\n"
    "260 tap CloudConfirmYesButton\n"
    "290 tap CloudDoneOkButton\n";
constexpr const char* kLoadScript =
    "200 tap SettingButton\n"
    "230 tap CloudLoadButton\n"
    "260 tap CloudConfirmYesButton\n";

TEST(CloudSaveRun, TapsSaveTheRecordToTheLocalCloudAndLoadItBackOverAChangedOne) {
    test::TempFolder folder;
    const std::string data = " --data-dir " + folder.File("data");
    const std::string saved =
        R"({"gold":250,"highscore":12.5,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnnnnnn"})";
    const std::string changed =
        R"({"gold":999,"highscore":40,"CharacterSkinSelect":0,"CharacterSkinHave":"ynnnnnnn"})";
    auto store = [&](const std::string& record) {
        const std::string file = folder.File("record.json");
        test::WriteTextFile(file, record);
        return test::RunHeadlessGame(data + " --encode-save < " + file).status;
    };
    auto stored = [&] { return test::RunHeadlessGame(data + " --decode-save").output; };

    ASSERT_EQ(store(saved), 0);
    // The ownership string is kept as the table's length once the game has saved, so the values are
    // compared, not the whole text.
    const std::string savedValues = R"({"gold":250,"highscore":12.5,"CharacterSkinSelect":0,)";
    test::WriteTextFile(folder.File("save.txt"), kSaveScript);
    const test::GameRun save =
        test::RunHeadlessGame(data + " --input " + folder.File("save.txt") + " --frames 320");
    ASSERT_EQ(save.status, 0) << save.output;
    EXPECT_TRUE(std::filesystem::exists(folder.File("data") + "/cloud"))
        << "saved games live under <data>/cloud/";

    ASSERT_EQ(store(changed), 0);
    ASSERT_NE(stored().find(R"("gold":999,"highscore":40)"), std::string::npos);
    test::WriteTextFile(folder.File("load.txt"), kLoadScript);
    const test::GameRun load =
        test::RunHeadlessGame(data + " --input " + folder.File("load.txt") + " --frames 300");
    ASSERT_EQ(load.status, 0) << load.output;
    EXPECT_NE(load.output.find("\"MainScene\""), std::string::npos) << "still in the menu\n" << load.output;
    EXPECT_EQ(stored().rfind(savedValues, 0), 0u) << stored();
}

}  // namespace
}  // namespace vf
