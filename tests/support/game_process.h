#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vf::test {

struct GameRun {
    int status = -1;
    std::string output;  // standard output and error
};

// Runs the game binary headless on the built assets with `arguments`, and waits for it.
inline GameRun RunHeadlessGame(const std::string& arguments) {
    const std::string command =
        std::string(VF_GAME_BINARY) + " --headless --assets " + VF_BUILD_ASSETS + " " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace vf::test
