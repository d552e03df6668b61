// A shutdown, a Ctrl-C or a closed terminal saves and quits the game in every scene, instead of
// ending it without the shutdown save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/preferences.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

// POSIX leaves declaring this to the program; handing it to posix_spawn gives the game the test's
// own environment.
extern char** environ;

namespace vf {
namespace {

struct SignalCase {
    const char* name;
    int signal;
    const char* scene;  // "" for the start through the logo
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class QuitSignals : public ::testing::TestWithParam<SignalCase> {};

constexpr int kFrames = 1000000;  // far more than the run lasts: only the signal ends it

TEST_P(QuitSignals, SaveTheRecordAndQuitCleanly) {
    test::TempFolder folder;
    const std::string data = folder.File("data");
    std::vector<std::string> args = {VF_GAME_BINARY, "--headless",    "--frames",   std::to_string(kFrames),
                                     "--assets",     VF_BUILD_ASSETS, "--data-dir", data};
    // An empty scene adds no flag at all, so that case goes through the game's normal start.
    if (*GetParam().scene) args.insert(args.end(), {"--scene", GetParam().scene});
    std::vector<char*> argv;
    // argv only points into the strings of args, so args must not grow or change from here until
    // the spawn. posix_spawn also needs the closing null.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, folder.File("out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open above: stderr copies whatever stdout is at that moment, so both streams
    // end up in out.txt.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // Up and running once the store has written the fresh record.
    const std::string prefs = data + "/preferences.json";
    // Polls for at most 600 x 50 ms, about 30 seconds, and stops as soon as the file appears.
    for (int i = 0; i < 600 && !std::filesystem::exists(prefs); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(prefs));
    // Absent now, so finding the key after the exit proves that the signal led to the save.
    EXPECT_FALSE(engine::Preferences(prefs).HasKey("LastedSec")) << "written only by the shutdown save";

    ::kill(pid, GetParam().signal);
    int status = 0;
    // Blocks until the game has ended, so out.txt and the preferences are read in their final
    // state.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string output = test::ReadTextFile(folder.File("out.txt"));
    // Has to be fatal: WEXITSTATUS means something only for a process that exited by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("\"frames\": " + std::to_string(kFrames)), std::string::npos) << "ran to the end";
    EXPECT_TRUE(engine::Preferences(prefs).HasKey("LastedSec")) << "the shutdown save ran\n" << output;
}

// Each signal is paired with a different scene, giving three runs rather than all nine
// combinations.
INSTANTIATE_TEST_SUITE_P(EveryScene, QuitSignals,
                         ::testing::Values(SignalCase{"TerminateInARun", SIGTERM, "GameScene"},
                                           SignalCase{"InterruptInTheMenu", SIGINT, "MainScene"},
                                           SignalCase{"HangUpAtTheStart", SIGHUP, ""}),
                         test::CaseName{});

}  // namespace
}  // namespace vf
