#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/clock.h"

namespace engine {
class AudioSystem;
class Engine;
class Preferences;
}  // namespace engine

namespace vf {
namespace platform {
class LocalDevice;
}

// The game process: services, content, the engine and its frame loop.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Sets everything up; false with a message when the game cannot start.
    bool Init(std::string& error);
    int Run();
    // One headless frame on the fixed frame time, with the bot and the endless timer when asked.
    void StepFrame();

    // The window's close button: the exit dialog's Yes (the record is saved, then the game quits).
    // The window loop calls it on a close request and stops once quitRequested() is true.
    void OnCloseRequest();
    bool quitRequested() const;

    engine::Engine& engine() { return *engine_; }

private:
    int RunHeadless();
    std::string AssetsDir() const;

    Options options_;
    engine::FakeClock fakeClock_;
    std::unique_ptr<class Autoplayer> bot_;
    engine::SystemClock systemClock_;
    std::unique_ptr<platform::LocalDevice> device_;
    std::unique_ptr<engine::Preferences> preferences_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace vf
