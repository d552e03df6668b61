#include "app/game_app.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>

#include "app/autoplayer.h"
#include "app/content.h"
#include "app/run_report.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "framework/start_scenes.h"
#include "engine/preferences.h"
#include "game/game_manager.h"
#include "menu/main_exit_popup.h"
#include "platform/device_local.h"

namespace vf {

namespace {
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    if (engine_) engine_->Shutdown();
    if (preferences_) preferences_->Flush();
}

std::string GameApp::AssetsDir() const {
    if (!options_.assetsDir.empty()) return options_.assetsDir;
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return base + "assets";
}

bool GameApp::Init(std::string& error) {
    device_ = std::make_unique<platform::LocalDevice>(options_.dataDir);
    if (device_->DataFolder().empty()) {
        error = "no folder to keep the game's data in";
        return false;
    }
    preferences_ = std::make_unique<engine::Preferences>(device_->DataFolder() + "/preferences.json");

    audio_ = std::make_unique<engine::AudioSystem>();
    engine::AudioConfig audioConfig;
    audioConfig.silent = options_.headless;
    audio_->Init(audioConfig);

    engine::Clock& clock = options_.headless ? static_cast<engine::Clock&>(fakeClock_) : systemClock_;
    engine_ = std::make_unique<engine::Engine>(clock, options_.seed);
    engine_->SetPreferences(preferences_.get());
    engine_->SetAudio(audio_.get());

    audio_->SetSoundFolder(AssetsDir() + "/sound");

    const ContentServices services{preferences_.get(), device_.get()};
    for (const std::string& problem : LoadContent(*engine_, AssetsDir(), services)) {
        std::fprintf(stderr, "content: %s\n", problem.c_str());
    }

    // The game starts on the logo, which brings the static scene in. A scene asked for by name
    // starts at once, with the static scene's persistent objects made first.
    const std::string start = options_.scene.empty() ? kLogoSceneName : options_.scene;
    if (!options_.scene.empty()) engine_->scenes().LoadSceneAsync(kStaticLoadSceneName, engine::LoadSceneMode::Additive);
    if (engine_->scenes().LoadSceneAsync(start, engine::LoadSceneMode::Single)->failed) {
        error = "no scene named \"" + start + "\"";
        return false;
    }
    engine_->CompleteSceneLoadsNow();
    return true;
}

int GameApp::Run() { return RunHeadless(); }

void GameApp::StepFrame() {
    if (options_.autoplay) {
        if (!bot_) bot_ = std::make_unique<Autoplayer>();
        bot_->Feed(*engine_);
    }
    if (options_.endless) {
        if (GameManager* gm = GameManager::instance()) gm->m_Timer = GameManager::valGameTime;
    }
    fakeClock_.Advance(kHeadlessFrameTime);
    engine_->RunFrame();
}

void GameApp::OnCloseRequest() { MainExitPopup::SaveAndQuit(*engine_, device_.get()); }

bool GameApp::quitRequested() const { return engine_->quitRequested() || device_->quitRequested(); }

int GameApp::RunHeadless() {
    for (int frame = 0; frame < options_.frames && !quitRequested(); ++frame) StepFrame();
    std::cout << RunReport(*engine_).dump(2) << std::endl;
    return 0;
}

}  // namespace vf
