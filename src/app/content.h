#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class Preferences;
}  // namespace engine
namespace vf::platform {
class IDevice;
}

namespace vf {

// What the scenes take from the application: the preferences store and the device. Both may be
// left out in tests (the store then uses the engine's preferences).
struct ContentServices {
    engine::Preferences* preferences = nullptr;
    platform::IDevice* device = nullptr;
};

// Registers every template and scene of the game from the data files under assetsDir. Problems in
// the files are returned (each names its file and row); the game goes on with what loaded.
std::vector<std::string> LoadContent(engine::Engine& engine, const std::string& assetsDir,
                                     const ContentServices& services = {});

}  // namespace vf
