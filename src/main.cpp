#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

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
    vf::GameApp app(*options);
    if (!app.Init(error)) {
        std::fprintf(stderr, "vinefall: %s\n", error.c_str());
        return 1;
    }
    return app.Run();
}
