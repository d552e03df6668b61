// The game does not start on a character table it cannot read, and then writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace vf {
namespace {

// Runs the game binary through the shell for five headless frames and returns what it printed;
// 2>&1 puts its error output into the same text. If the pipe cannot be opened, status is left as
// the caller set it, so callers start it at -1, which matches no expected exit code.
std::string RunOnAssets(const std::string& assets, const std::string& dataDir, int& status) {
    const std::string command = std::string(VF_GAME_BINARY) + " --headless --frames 5 --assets '" + assets +
                                "' --data-dir '" + dataDir + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    // Read to the end of the stream before pclose, so the program can finish writing however much
    // it prints.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int raw = ::pclose(pipe);
    // A program ended by a signal has no exit code and is reported as -1, so a crash cannot pass
    // for a refusal to start.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST(StartUpContent, AnUnreadableCharacterTableIsAStartUpErrorNamingTheFile) {
    struct Case {
        const char* name;
        const char* table;  // null: no file
    } cases[] = {{"missing", nullptr}, {"not JSON", "[{\"path\": "}, {"no rows", "[]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        std::filesystem::create_directories(folder.path() / "assets/data");
        // The row with a null table still has its data folder; only the file is absent.
        if (c.table) test::WriteTextFile(folder.File("assets/data/characters.json"), c.table);
        int status = -1;
        const std::string output = RunOnAssets(folder.File("assets"), folder.File("data"), status);
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find("characters.json"), std::string::npos) << output;
        EXPECT_NE(output.find("cannot start"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.File("data/preferences.json"))) << "nothing written";
    }
}

// A folder where a content file should be: the game starts and names the file among its content
// errors, or, for the character table, refuses to start naming it.
TEST(StartUpContent, AFolderInPlaceOfAContentFileIsAnErrorNamingTheFile) {
    const struct {
        const char* file;
        // The expected exit code: 1 when the game refuses to start, 0 when it runs its frames in
        // spite of the error.
        int status;
    } cases[] = {{"characters.json", 1},
                 {"trap_patterns.json", 0},
                 {"player_skins.json", 0},
                 {"menu.json", 0},
                 {"translations.tsv", 0}};
    namespace fs = std::filesystem;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempFolder folder;
        const fs::path assets = folder.path() / "assets";
        fs::create_directories(assets);
        // Art and sound are only read, so links are enough. The data folder is copied, because the
        // test removes a file from it and through a link that would delete the build's own file.
        for (const char* part : {"art", "sound"})
            fs::create_directory_symlink(fs::path(VF_BUILD_ASSETS) / part, assets / part);
        fs::copy(fs::path(VF_BUILD_ASSETS) / "data", assets / "data");
        fs::remove(assets / "data" / c.file);
        // Makes the folder named like the file and a subfolder in it, so it is not even an empty
        // folder.
        fs::create_directories(assets / "data" / c.file / "inside");
        int status = -1;
        const std::string output = RunOnAssets(assets.string(), folder.File("data"), status);
        EXPECT_EQ(status, c.status) << output;
        // The leading slash asks for the file as part of a path, not just its bare name.
        EXPECT_NE(output.find(std::string("/") + c.file), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace vf
