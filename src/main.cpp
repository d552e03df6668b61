/*
 * Turns the command line into options, then takes one path to an exit code: 2 with the usage text
 * for bad arguments, 0 for help, the inspector's own result for save conversion, 1 when the game
 * fails to start, otherwise what the game's run returns. The data folder is settled before the
 * inspector, which works on that folder too.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/save_inspector.h"
#include "platform/device_local.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = vf::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "vinefall: %s\n%s", error.c_str(), vf::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", vf::UsageText().c_str());
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The page keeps this folder in the browser's lasting storage.
    if (options->dataDir.empty()) options->dataDir = "/save";
#endif
    if (options->decodeSave || options->encodeSave) {
        vf::platform::LocalDevice device(options->dataDir);
        return vf::RunSaveInspector(options->decodeSave, device.DataFolder(), std::cin, std::cout);
    }
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    // With an error code given this does not throw; an unreadable link leaves the program path
    // empty.
    options->program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) options->program.clear();
#endif
    vf::GameApp app(*options);
    if (!app.Init(error)) {
        std::fprintf(stderr, "vinefall: %s\n", error.c_str());
        return 1;
    }
    return app.Run();
}
