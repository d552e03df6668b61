// The game does not start on a character table it cannot read, and then writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace vf {
namespace {

std::string RunOnAssets(const std::string& assets, const std::string& dataDir, int& status) {
    const std::string command = std::string(VF_GAME_BINARY) + " --headless --frames 5 --assets '" + assets +
                                "' --data-dir '" + dataDir + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int raw = ::pclose(pipe);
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
        if (c.table) test::WriteTextFile(folder.File("assets/data/characters.json"), c.table);
        int status = -1;
        const std::string output = RunOnAssets(folder.File("assets"), folder.File("data"), status);
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find("characters.json"), std::string::npos) << output;
        EXPECT_NE(output.find("cannot start"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.File("data/preferences.json"))) << "nothing written";
    }
}

}  // namespace
}  // namespace vf
