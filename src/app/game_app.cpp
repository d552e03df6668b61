#include "app/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

#include "app/content.h"
#include "app/headless_input.h"
#include "app/input_script.h"
#include "app/play_content_hash.h"
#include "app/quit_signals.h"
#include "app/run_report.h"
#include "app/start_scenes.h"
#include "app/window_input.h"
#include "data/character_table.h"
#include "data/data_manager.h"
#include "data/replay_store.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/renderer.h"
#include "engine/sprite_render_system.h"
#include "engine/ui/sdl_text_input.h"
#include "engine/ui/ttf_text_rasteriser.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"
#include "engine/ui_event_bridge.h"
#include "engine/ui_render_sink.h"
#include "game/game_manager.h"
#include "game/game_scene.h"
#include "game_ui/game_base_ui.h"
#include "menu/main_exit_popup.h"
#include "platform/analytics_service_local.h"
#include "platform/data_folder_lock.h"
#include "platform/device_local.h"
#include "platform/game_services_local.h"
#include "platform/http_client_curl.h"
#include "platform/http_client_fetch.h"
#include "platform/replay_verifier_process.h"
#include "platform/share_sheet_local.h"
#include "platform/share_sheet_web.h"
#include "platform/text_input_web.h"
#include "platform/video_ad_service_local.h"

namespace vf {

namespace {

constexpr std::size_t kWindowVariantBudget = std::size_t{12} << 20;
// The shortest frame of the window loop. The software renderer has no vsync to wait for, so it
// would spin; an accelerated one waits for vsync, and the cap only guards against it being off.
#ifndef __EMSCRIPTEN__  // in a page the browser's animation frames pace the loop
constexpr double kSoftwareMinFrame = 1.0 / 60.0;
constexpr double kAcceleratedMinFrame = 1.0 / 240.0;
#endif

// A design rectangle in window pixels, for the IME's candidate window. The renderer's mapping from
// the window to design space is a scale and an offset per axis, turned around here.
engine::UiRect DesignToWindowRect(const engine::UiRect& design, void* context) {
    const auto& renderer = *static_cast<const engine::Renderer*>(context);
    constexpr float kSpan = 1000;
    const engine::Vec2 origin = renderer.WindowToDesignPoint({0, 0});
    const engine::Vec2 far = renderer.WindowToDesignPoint({kSpan, kSpan});
    const float sx = (far.x - origin.x) / kSpan;
    const float sy = (far.y - origin.y) / kSpan;
    if (sx <= 0 || sy <= 0) return design;
    return {(design.x - origin.x) / sx, (design.y - origin.y) / sy, design.width / sx, design.height / sy};
}
// The window's place is kept in the preferences between starts.
constexpr const char* kWindowX = "WindowX";
constexpr const char* kWindowY = "WindowY";
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";

engine::WindowRect StoredWindowPlace(const engine::Preferences& prefs) {
    return {prefs.GetInt(kWindowX), prefs.GetInt(kWindowY), prefs.GetInt(kWindowWidth),
            prefs.GetInt(kWindowHeight)};
}

void StoreWindowPlace(engine::Preferences& prefs, const engine::WindowRect& place) {
    if (place.w <= 0 || place.h <= 0) return;
    prefs.SetInt(kWindowX, place.x);
    prefs.SetInt(kWindowY, place.y);
    prefs.SetInt(kWindowWidth, place.w);
    prefs.SetInt(kWindowHeight, place.h);
}

}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    pageInput_.reset();
    if (engine_) {
        engine_->Shutdown();
        engine_->ui().texts().SetRasteriser(nullptr);
        engine_->ui().textInput().SetBackend(nullptr);
    }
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
    InstallQuitSignals();  // before SDL starts, which would put its own in their place
    // Without its character table the game would see only part of the player's record; it does not
    // start, so that nothing is written over what the player owns.
    const std::string characters = AssetsDir() + "/" + std::string(DataManager::valCharacterTableFile);
    if (const CharacterTableLoad table = LoadCharacterTable(characters); !table.IsReadable()) {
        error = (table.errors.empty() ? characters + ": no characters" : table.errors.front().ToString()) +
                "; the game cannot start without its character table";
        return false;
    }
    device_ = std::make_unique<platform::LocalDevice>(options_.dataDir);
    if (device_->DataFolder().empty()) {
        error = "no folder to keep the game's data in";
        return false;
    }
    // Before any file of the folder is touched: a second game must not clear the first one's
    // temporary file or write over its saves.
    folderLock_ = std::make_unique<platform::DataFolderLock>();
    if (!folderLock_->Acquire(device_->DataFolder(), error)) return false;
    preferences_ = std::make_unique<engine::Preferences>(device_->DataFolder() + "/preferences.json");
    if (options_.language != 0) preferences_->SetInt(DataManager::valDNSettingLanguage, options_.language);
    InitServices();
    StartOpeningFonts();

    audio_ = std::make_unique<engine::AudioSystem>();
    engine::AudioConfig audioConfig;
    audioConfig.silent = options_.headless;
    audio_->Init(audioConfig);

    tape_.SetClock(&fakeClock_);
    tape_.SetContentHash(PlayContentHash(AssetsDir()));
    // The timer of an endless run is topped up from outside the run: it would not replay.
    if (!options_.endless) tape_.SetRunEnded([this](const Replay& replay) { KeepReplay(replay); });
    tape_.SetBestReplay([this] { return ReplayStore(device_->DataFolder()).Best(tape_.contentHash()); });
    if (!options_.replayFile.empty() && !LoadReplay(error)) return false;

    engine_ = std::make_unique<engine::Engine>(fakeClock_, options_.seed);
    engine_->SetPreferences(preferences_.get());
    engine_->SetAudio(audio_.get());
    uiEvents_ = std::make_unique<engine::UiEventBridge>(engine_->ui());
    if (options_.headless) {
        headlessInput_ = std::make_unique<HeadlessInput>(options_, tape_, *uiEvents_);
        headlessInput_->SetCloseRequest([this] { OnCloseRequest(); });
    }
    if (!InitRendering(error)) return false;

    audio_->SetSoundFolder(AssetsDir() + "/sound");
#ifdef __EMSCRIPTEN__
    audio_->SetSoundFileExtension(".ogg");
#endif

    ContentServices services;
    services.preferences = preferences_.get();
    services.device = device_.get();
    services.gameServices = gameServices_.get();
    services.videoAds = videoAds_.get();
    services.analytics = analytics_.get();
    services.shareSheet = shareSheet_.get();
    services.http = http_.get();
    services.couponUrl = options_.couponUrl;
    services.tape = &tape_;
    for (const std::string& problem : LoadContent(*engine_, AssetsDir(), services)) {
        std::fprintf(stderr, "content: %s\n", problem.c_str());
    }

    // The game starts on the logo, which brings the static scene in. A scene asked for by name
    // starts at once, with the static scene's persistent objects made first.
    // A replay's run starts at once.
    if (tape_.playing()) options_.scene = kGameSceneName;
    const std::string start = options_.scene.empty() ? kLogoSceneName : options_.scene;
    if (!options_.scene.empty())
        engine_->scenes().LoadSceneAsync(kStaticLoadSceneName, engine::LoadSceneMode::Additive);
    if (engine_->scenes().LoadSceneAsync(start, engine::LoadSceneMode::Single)->failed) {
        error = "no scene named \"" + start + "\"";
        return false;
    }
    engine_->CompleteSceneLoadsNow();
    return true;
}

void GameApp::InitServices() {
    const std::string dataFolder = device_->DataFolder();
    platform::LocalGameServicesSettings services;
    services.dataFolder = dataFolder;
    services.signInFails = options_.servicesSignInFails;
    services.provingReplayFile = ReplayStore(dataFolder).bestPath();
    gameServices_ = std::make_unique<platform::LocalGameServices>(services);
#ifndef __EMSCRIPTEN__
    // A score goes on the leaderboard only with a replay that reaches it, checked by the game's own
    // binary in a process of its own; a check of its own replay would only repeat it.
    if (!options_.program.empty() && !options_.verifyReplay) {
        platform::ProcessReplayVerifierSettings verifier;
        verifier.program = options_.program;
        verifier.assetsDir = AssetsDir();
        verifier.scratchFolder = dataFolder + "/verifying";
        gameServices_->SetReplayVerifier(std::make_unique<platform::ProcessReplayVerifier>(verifier));
    }
#endif
    videoAds_ = std::make_unique<platform::LocalVideoAdService>(options_.videoAds);
    platform::LocalAnalyticsSettings analytics;
    analytics.filePath = dataFolder + "/analytics.jsonl";
    analytics_ = std::make_unique<platform::LocalAnalyticsService>(analytics);
#ifdef __EMSCRIPTEN__
    shareSheet_ = std::make_unique<platform::WebShareSheet>();
    http_ = std::make_unique<platform::FetchHttpClient>();
#else
    shareSheet_ = std::make_unique<platform::LocalShareSheet>();
    platform::CurlHttpSettings http;
    http.extraCaFile = options_.couponCaFile;
    if (!http.extraCaFile.empty() && !std::ifstream(http.extraCaFile))
        std::fprintf(stderr, "vinefall: --coupon-ca: cannot read %s; coupon requests will fail\n",
                     http.extraCaFile.c_str());
    http_ = std::make_unique<platform::CurlHttpClient>(http);
#endif
}

void GameApp::StartOpeningFonts() {
#ifndef __EMSCRIPTEN__  // the page runs on one thread
    if (!Draws()) return;
    try {
        fontsOpening_ = std::async(std::launch::async, [this] { return MakeTextRasteriser(); });
    } catch (const std::system_error&) {
        // No thread to spare: they are opened where they are needed.
    }
#endif
}

bool GameApp::InitRendering(std::string& error) {
    const bool window = !options_.headless;
    if (!Draws()) return true;  // plain headless runs draw nothing
    engine::RendererConfig config;
    config.mode = window ? engine::RenderMode::Window : engine::RenderMode::Headless;
    config.title = "vinefall";
    if (window) config.storedWindow = StoredWindowPlace(*preferences_);
    // A window's fractional scale would make nearly every picture a prepared copy of its own; past
    // this much they are drawn from the art. Measured in the menu in a 1062 x 1888 window: a peak of
    // 75 MB with 12 MB, 81 with 16 and 96 with 40, with no CPU difference above the noise.
    // Headless, at the design size, few pictures need one.
    if (window) config.variantBudget = kWindowVariantBudget;
    renderer_ = std::make_unique<engine::Renderer>();
    if (!renderer_->Init(config)) {
        error =
            std::string(window ? "cannot open the game window: " : "cannot start the offscreen renderer: ") +
            renderer_->LastError() + (window ? " (try --headless where there is no display)" : "");
        renderer_.reset();
        return false;
    }
    LoadAtlases();
    renderSystem_ = std::make_unique<engine::SpriteRenderSystem>(*engine_, *renderer_);
    // The canvases over the world.
    uiSink_ = std::make_unique<engine::UiRenderSink>(*renderer_);
    renderSystem_->AddOverlay([this](engine::Renderer&, int32_t sortBase) {
        uiSink_->Draw(engine_->ui(), sortBase, engine::SpriteRenderSystem::kOverlaySortSpan);
    });
    textRasteriser_ = fontsOpening_.valid() ? fontsOpening_.get() : MakeTextRasteriser();
    fallbackTextRasteriser_ = MakeFallbackTextRasteriser();
    textRasteriser_->SetFallback(fallbackTextRasteriser_.get());
    if (textRasteriser_->ok()) {
        engine_->ui().texts().SetRasteriser(textRasteriser_.get());
    } else {
        std::fprintf(stderr, "content: cannot open the fonts %s and %s; texts are not drawn\n",
                     textRasteriser_->regularPath().c_str(), textRasteriser_->boldPath().c_str());
    }
    if (window) {
#ifdef __EMSCRIPTEN__
        textInput_ = std::make_unique<platform::WebTextInput>(engine_->ui().textInput(), &DesignToWindowRect,
                                                              renderer_.get());
#else
        textInput_ = std::make_unique<engine::SdlTextInput>(&DesignToWindowRect, renderer_.get());
#endif
        engine_->ui().textInput().SetBackend(textInput_.get());
    }
    return true;
}

// Every atlas description in <assets>/art, in name order so that a frame name found in two
// atlases resolves the same way on every machine.
void GameApp::LoadAtlases() {
    const std::filesystem::path dir = std::filesystem::path(AssetsDir()) / "art";
    std::vector<std::filesystem::path> atlases;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") atlases.push_back(it->path());
    }
    if (ec || atlases.empty()) {
        std::fprintf(stderr, "content: %s: no atlases to read%s%s\n", dir.string().c_str(), ec ? ": " : "",
                     ec ? ec.message().c_str() : "");
        return;
    }
    std::sort(atlases.begin(), atlases.end());
    std::vector<std::string> paths;
    paths.reserve(atlases.size());
    for (const std::filesystem::path& atlas : atlases) paths.push_back(atlas.string());
    // Only described here: each scene has the pictures it draws from loaded as it starts.
    const std::vector<engine::AtlasId> ids = renderer_->RegisterAtlases(paths);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!ids[i].IsValid()) std::fprintf(stderr, "content: %s: cannot be loaded\n", paths[i].c_str());
    }
}

int GameApp::Run() {
    return options_.headless ? RunHeadless() : RunWindow();
}

void GameApp::SetDrawing(bool on) {
    if (renderSystem_) renderSystem_->SetSuspended(!on);
}

bool GameApp::StepFrame() {
    return headlessInput_ && engine_->RunFrame(*headlessInput_);
}

engine::FrameInput* GameApp::headlessInput() {
    return headlessInput_.get();
}

void GameApp::OnCloseRequest() {
    MainExitPopup::SaveAndQuit(*engine_, device_.get());
}

bool GameApp::quitRequested() const {
    return engine_->quitRequested() || device_->quitRequested();
}

// The window went to the background: keep the record safe and, in a run, pause it behind the
// retire dialog so nothing happens while the player is away.
void GameApp::OnFocusLost() {
    if (DataManager* data = DataManager::instance()) data->Save();
    if (GameManager* gm = GameManager::instance()) gm->OnFocusLost();
}

bool GameApp::LoadScript() {
    InputScript script = LoadInputScript(options_.inputFile);
    for (const std::string& problem : script.errors) std::fprintf(stderr, "vinefall: %s\n", problem.c_str());
    if (!script.ok()) return false;
    headlessInput_->SetScript(std::make_unique<ScriptedInput>(std::move(script.events), options_.inputFile));
    return true;
}

bool GameApp::LoadReplay(std::string& error) {
    ReplayRead read = LoadReplayFile(options_.replayFile, tape_.contentHash());
    if (!read.replay) {
        error = read.error;
        return false;
    }
    tape_.Play(std::move(*read.replay));
    return true;
}

void GameApp::KeepReplay(const Replay& replay) {
    std::string error;
    if (!ReplayStore(device_->DataFolder()).Save(replay, &error))
        std::fprintf(stderr, "vinefall: the run's replay was not kept: %s\n", error.c_str());
}

int GameApp::RunHeadless() {
    if (!options_.inputFile.empty() && !LoadScript()) return 2;  // before any frame runs
    // A replay runs to its end unless told how many frames to run.
    const bool toReplayEnd = tape_.playing() && !options_.framesGiven;
    const int frames = toReplayEnd ? INT32_MAX : options_.frames;
    for (int frame = 0; frame < frames && !quitRequested(); ++frame) {
        // Only the frame that is saved is drawn.
        if (renderSystem_) renderSystem_->SetSuspended(frame + 1 != frames);
        if (!StepFrame()) {
            if (quitRequested()) break;  // a quit signal
            return 2;                    // a tap on an element that is not there
        }
        if (options_.untilEnd && RunHasEnded()) break;
        if (toReplayEnd && (tape_.playbackOver() || RunHasEnded())) break;
    }
    const int status = options_.screenshot.empty() ? 0 : SaveScreenshot();
    if (tape_.replay()) return FinishReplay(status);
    if (options_.listUi) {
        for (const std::string& name : engine::ActiveUiElementNames(engine_->ui())) std::cout << name << '\n';
        std::cout.flush();
    } else {
        std::cout << RunReport(*engine_, AutoplayPolicyName(options_.autoplay)).dump(2) << std::endl;
    }
    return status;
}

int GameApp::RunWindow() {
    if (!options_.inputFile.empty())
        std::fprintf(stderr, "vinefall: --input is read by headless runs only\n");
    if (options_.listUi) std::fprintf(stderr, "vinefall: --list-ui is for headless runs only\n");
#ifdef __EMSCRIPTEN__
    pageInput_ = std::make_unique<WindowInput>(*this, *engine_, renderer_.get(), *audio_, *uiEvents_, tape_);
    return RunInPage();
#else
    WindowInput input(*this, *engine_, renderer_.get(), *audio_, *uiEvents_, tape_);
    const double minFrame =
        renderer_->Kind() == engine::RendererKind::Software ? kSoftwareMinFrame : kAcceleratedMinFrame;
    constexpr int kFastForwardFrames = 4;  // frames run for each one shown while fast-forwarding
    int status = 0;
    bool running = true;
    while (running && !quitRequested()) {
        const double frameStart = systemClock_.Now();
        const int frames = input.fastForward() && tape_.playing() ? kFastForwardFrames : 1;
        for (int i = 0; i < frames && running; ++i) {
            if (renderSystem_) renderSystem_->SetSuspended(i + 1 != frames);
            running = engine_->RunFrame(input);  // clamps a long frame and caps the fixed steps itself
            if (running && !options_.screenshot.empty() && engine_->time().frameCount == options_.frames)
                status = SaveScreenshot();
        }
        if (!running) break;
        const double spare = minFrame - (systemClock_.Now() - frameStart);
        if (spare > 0) SDL_Delay(static_cast<Uint32>(spare * 1000.0));
    }
    StoreWindowPlace(*preferences_, renderer_->WindowPlace());
    return status;
#endif
}

int GameApp::FinishReplay(int status) {
    const Replay& replay = *tape_.replay();
    ReplayClaim reached = tape_.reached();
    // A replay whose run did not end (it was kept before its end) is judged where its frames end.
    if (!RunHasEnded()) {
        if (const GameManager* gm = GameManager::instance()) {
            reached.meter = gm->m_Meter;
            reached.gold = gm->m_Gold;
            reached.hits = GameBaseUI::instance() ? GameBaseUI::instance()->damagedWarnings() : 0;
        }
    }
    const bool matches = std::fabs(reached.meter - replay.claim.meter) <= kReplayMeterTolerance;
    if (options_.verifyReplay) {
        std::printf("meter %.3f (the replay claims %.3f): %s\n", static_cast<double>(reached.meter),
                    static_cast<double>(replay.claim.meter), matches ? "verified" : "MISMATCH");
        std::fflush(stdout);
        return matches ? status : 1;
    }
    nlohmann::json report = RunReport(*engine_, "replay");
    report["replay"] = {{"claimed",
                         {{"meter", replay.claim.meter},
                          {"gold", replay.claim.gold},
                          {"hits", replay.claim.hits},
                          {"frames", replay.claim.frames}}},
                        {"reached",
                         {{"meter", reached.meter},
                          {"gold", reached.gold},
                          {"hits", reached.hits},
                          {"frames", reached.frames}}},
                        {"matches", matches}};
    std::cout << report.dump(2) << std::endl;
    return status;
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<engine::TtfTextRasteriser> GameApp::MakeTextRasteriser() const {
    return std::make_unique<engine::TtfTextRasteriser>();
}

std::unique_ptr<engine::TextRasteriser> GameApp::MakeFallbackTextRasteriser() const {
    return nullptr;
}
#endif

int GameApp::SaveScreenshot() {
    if (renderer_ && renderer_->SaveScreenshot(options_.screenshot)) return 0;
    std::fprintf(stderr, "vinefall: cannot write the screenshot %s: %s\n", options_.screenshot.c_str(),
                 renderer_ ? renderer_->LastError().c_str() : "no renderer");
    return 1;
}

}  // namespace vf
