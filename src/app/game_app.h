#pragma once

#include <future>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/clock.h"
#include "engine/fwd.h"
#include "game/run_tape.h"

namespace vf {
namespace platform {
class IHttpClient;
class DataFolderLock;
class LocalAnalyticsService;
class LocalDevice;
class LocalGameServices;
class IShareSheet;
class LocalVideoAdService;
}  // namespace platform

// The game process: services, content, the engine and its frame loop.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Sets everything up; false with a message when the game cannot start.
    bool Init(std::string& error);
    int Run();
    // One headless frame on the fixed frame time, its input read by HeadlessInput (the script's
    // events, the bot and the endless timer when asked). False, with the message printed and no
    // frame run, when the script taps an element that is not there.
    bool StepFrame();
    // What a headless frame reads its input from (script, bot, endless timer, clock); null in a
    // window. Benchmarks wrap it to time the game's frame without the bot's thinking.
    engine::FrameInput* headlessInput();
    // Turns drawing off and on (benchmarks warm up without it); nothing without a renderer.
    void SetDrawing(bool on);
    // The window lost the focus (sent to the background): save, and pause a run behind its retire dialog.
    void OnFocusLost();
    // One frame of the page (the web build's window loop); false once the game is to end.
    bool PageFrame();

    // The window's close button: the exit dialog's Yes (the record is saved, then the game quits).
    // The window loop calls it on a close request and stops once quitRequested() is true.
    void OnCloseRequest();
    bool quitRequested() const;

    engine::Engine& engine() { return *engine_; }
    // Records every run and plays replays.
    RunTape& tape() { return tape_; }
    engine::Renderer* renderer() { return renderer_.get(); }  // null without drawing

private:
    int RunHeadless();
    // The --replay or --verify-replay file loaded into the tape; false with a message when it is
    // unreadable, damaged or made with other content.
    bool LoadReplay(std::string& error);
    // A finished run's replay into the data folder.
    void KeepReplay(const Replay& replay);
    // What --replay and --verify-replay print at the end, and the exit status.
    int FinishReplay(int status);
    // The --input script; false with the messages printed when it is unreadable or has bad lines.
    bool LoadScript();
    int RunWindow();
    // The browser's side of the window loop: one frame a page animation frame (see game_app_web.cpp).
    int RunInPage();
    // The fonts of the text rasteriser: the system's on the desktop, the packed subsets in the page.
    std::unique_ptr<engine::TtfTextRasteriser> MakeTextRasteriser() const;
    // What draws the texts those fonts cannot: nothing on the desktop (the full fonts are used), the
    // browser's own fonts in the page (its fonts are cut to the translated texts).
    std::unique_ptr<engine::TextRasteriser> MakeFallbackTextRasteriser() const;
    // Whether the game draws: in a window, or headless when a screenshot is asked.
    bool Draws() const { return !options_.headless || !options_.screenshot.empty(); }
    // On the desktop the fonts are opened on a thread of their own (a scan of the font collections
    // for the game's faces), beside the start of the sound and the window, which they do not need.
    void StartOpeningFonts();
    // The window (or, headless, the offscreen picture when a screenshot is asked) with every
    // atlas of <assets>/art; before any scene is built, so that every sprite finds the renderer.
    bool InitRendering(std::string& error);
    // The desktop's game services, video ads, analytics and share sheet, from the options.
    void InitServices();
    void LoadAtlases();
    // 0 when the picture was written, else a message and 1.
    int SaveScreenshot();
    std::string AssetsDir() const;

    Options options_;
    engine::FakeClock fakeClock_;  // the engine's clock, moved frame by frame through the tape
    engine::SystemClock systemClock_;
    RunTape tape_;
    std::unique_ptr<platform::LocalDevice> device_;
    std::unique_ptr<platform::DataFolderLock> folderLock_;  // held for the game's life
    std::unique_ptr<engine::Preferences> preferences_;
    std::unique_ptr<platform::LocalGameServices> gameServices_;
    std::unique_ptr<platform::LocalVideoAdService> videoAds_;
    std::unique_ptr<platform::LocalAnalyticsService> analytics_;
    std::unique_ptr<platform::IShareSheet> shareSheet_;
    std::unique_ptr<platform::IHttpClient> http_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::UiEventBridge> uiEvents_;
    std::unique_ptr<class HeadlessInput> headlessInput_;  // headless runs only
    std::unique_ptr<class WindowInput> pageInput_;        // the page's window input
    // Declared after the engine, so they go before it; the render system unsets itself.
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::TextRasteriser> fallbackTextRasteriser_;  // goes after the one using it
    std::future<std::unique_ptr<engine::TtfTextRasteriser>> fontsOpening_;
    std::unique_ptr<engine::TtfTextRasteriser> textRasteriser_;
    std::unique_ptr<engine::TextInputBackend> textInput_;
    std::unique_ptr<engine::UiRenderSink> uiSink_;  // goes before the renderer it draws with
    std::unique_ptr<engine::SpriteRenderSystem> renderSystem_;
};

}  // namespace vf
