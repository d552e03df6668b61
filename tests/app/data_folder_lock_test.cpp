// One process per data folder: a second game and the writing tool stay out while the folder is
// held; the reading tool reads beside it and touches nothing.
#include "platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "engine/preferences.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

// The status stays -1 when the pipe could not be opened or the shell did not exit normally.
struct ProcessRun {
    int status = -1;
    std::string output;
};

// The game binary with `arguments`, reading `input` on its standard input.
ProcessRun RunGame(const std::string& arguments, const std::string& input = "") {
    // The input goes between single quotes, so it must not contain one itself; '%s' keeps percent
    // signs and backslashes in it literal. The pipeline's status is that of its last command, the
    // game, and 2>&1 puts the game's error messages into the captured output.
    const std::string command =
        "printf '%s' '" + input + "' | " + std::string(VF_GAME_BINARY) + " " + arguments + " 2>&1";
    ProcessRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads until end of file before pclose, so the game cannot block on a full pipe while it is
    // being waited for.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Each test gets a folder with a valid record of 9 gold and a leftover temporary file, both of
// which must come through byte for byte.
class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences prefs(folder.File("preferences.json"));
        prefs.SetString("THE_Data", SaveCipher{SaveCipherSettings::Default()}.AESEncrypt(R"({"gold":9})"));
        ASSERT_TRUE(prefs.Flush());
        // As the running game's flush leaves it for a moment.
        test::WriteTextFile(folder.File("preferences.json.tmp"), "half-written");
        // Taken after the flush, so it holds the exact bytes on disk that ExpectUntouched compares
        // with.
        before = test::ReadTextFile(folder.File("preferences.json"));
    }
    std::string DataDir() const { return "--data-dir '" + folder.path().string() + "'"; }
    void ExpectUntouched() {
        EXPECT_EQ(test::ReadTextFile(folder.File("preferences.json")), before);
        EXPECT_EQ(test::ReadTextFile(folder.File("preferences.json.tmp")), "half-written");
    }

    test::TempFolder folder;
    std::string before;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    std::string error;
    {
        // Both holders live in this one process, so the lock has to refuse a second object as well
        // as a second process. The block's end destroys them, which is what frees the folder for
        // the third.
        platform::DataFolderLock first;
        ASSERT_TRUE(first.Acquire(folder.path().string(), error)) << error;
        platform::DataFolderLock second;
        EXPECT_FALSE(second.Acquire(folder.path().string(), error));
        EXPECT_NE(error.find("in use"), std::string::npos) << error;
    }
    platform::DataFolderLock later;
    EXPECT_TRUE(later.Acquire(folder.path().string(), error)) << error;
}

TEST_F(DataFolderLockTest, WhileTheFolderIsHeldASecondGameAndTheWriterStayOutAndTheReaderReads) {
    // The test process itself holds the lock until the test ends, so every game started below
    // meets a held folder.
    platform::DataFolderLock game;  // the first game
    std::string error;
    ASSERT_TRUE(game.Acquire(folder.path().string(), error)) << error;

    const ProcessRun second =
        RunGame("--headless --frames 3 --assets " + std::string(VF_BUILD_ASSETS) + " " + DataDir());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("in use"), std::string::npos) << second.output;
    ExpectUntouched();

    // Offers a record of 1 gold, different from the stored 9, so a write that got through would
    // show in the file.
    const ProcessRun writer = RunGame("--encode-save " + DataDir(), R"({"gold":1})");
    EXPECT_NE(writer.status, 0) << writer.output;
    EXPECT_NE(writer.output.find("in use"), std::string::npos) << writer.output;
    ExpectUntouched();

    // Reading succeeds while the lock is held, and the 9 gold shows that it came from the real
    // file and not from the half-written one.
    const ProcessRun reader = RunGame("--decode-save " + DataDir());
    EXPECT_EQ(reader.status, 0) << reader.output;
    EXPECT_NE(reader.output.find(R"({"gold":9})"), std::string::npos) << reader.output;
    ExpectUntouched();
}

}  // namespace
}  // namespace vf
