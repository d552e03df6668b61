// Steady-state frames of the game's scenes in the headless runner, with heap allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/autoplayer.h"
#include "app/autoplayer_brain.h"
#include "app/game_app.h"
#include "app/headless_input.h"
#include "app/options.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/frame_input.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics_system.h"
#include "engine/renderer.h"
#include "engine/ui/text_cache.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/run_tape.h"
#include "game_ui/game_base_ui.h"
#include "menu/main_manager.h"
#include "menu/main_setting_popup.h"
#include "support/alloc_counter.h"
#include "support/frame_times.h"
#include "support/raw_sdl_reference.h"
#include "support/taking_turns.h"

namespace {

// The headless run's own input, with the time its reading takes (the bot thinks there) kept apart,
// so that a frame's time is the game's frame alone.
class TimedInput : public engine::FrameInput {
public:
    explicit TimedInput(engine::FrameInput& inner) : inner_(inner) {}
    bool Read(engine::Engine& engine) override {
        const double start = bench::ThreadCpuMs();
        const bool read = inner_.Read(engine);
        readMs_ = bench::ThreadCpuMs() - start;
        if (tabWalk_) {  // Tab goes down every other frame and up in between
            tabDown_ = !tabDown_;
            tabDown_ ? engine.input().KeyDown(engine::Key::Tab) : engine.input().KeyUp(engine::Key::Tab);
        }
        return read;
    }
    double readMs() const { return readMs_; }
    void SetTabWalk(bool on) { tabWalk_ = on; }

private:
    engine::FrameInput& inner_;
    double readMs_ = 0;
    bool tabWalk_ = false;
    bool tabDown_ = false;
};

// A window's frames here read no events: nobody touches the window.
// Nobody touches the window; the run's clock moves by the real time between frames, as the
// window's own input moves it.
class ClockOnlyInput : public engine::FrameInput {
public:
    explicit ClockOnlyInput(vf::RunTape& tape) : tape_(tape) {}
    bool Read(engine::Engine& engine) override {
        constexpr uint32_t kTicksPerSecond = 10000;
        const double now = engine::SystemClock().Now();
        const double seconds = last_ < 0 ? 1.0 / 60.0 : std::min(now - last_, 1.0);
        last_ = now;
        tape_.StepFrame(engine, static_cast<uint32_t>(seconds * kTicksPerSecond), kTicksPerSecond);
        return true;
    }

private:
    vf::RunTape& tape_;
    double last_ = -1;
};

// One frame of the app, timed without its input.
void TimedFrame(vf::GameApp& app, TimedInput& input, bench::FrameTimes& times) {
    times.Start();
    app.engine().RunFrame(input);
    times.StopLess(input.readMs());
}

struct RunSetup {
    const char* scene;  // nullptr: the game's own start, through the logo to the menu
    bool autoplay;
    bool rendered;  // draws every frame with the offscreen software renderer
    int warmupFrames;
    float meter = 0;            // with it, the warm-up goes on until the run is this deep
    float intoDeepestRow = 0;   // or this far past the start of the difficulty table's last row
    bool hud = true;            // false: the run's HUD is hidden, only the shaft is drawn
    bool tutorial = false;      // the tutorial's first page (and its dimming mask) stays open
    bool settingsOpen = false;  // the menu's settings dialog is open while measuring
    bool tabWalk = false;       // Tab walks the keyboard focus round the open dialog while measuring
};

vf::Options BenchOptions(const RunSetup& setup) {
    vf::Options o;
    o.headless = true;
    o.autoplay = setup.autoplay ? vf::AutoplayPolicy::Play : vf::AutoplayPolicy::None;
    o.endless = true;
    o.seed = 7;
    o.assetsDir = VF_BUILD_ASSETS;
    // Its own folder per process, so that benchmarks may run side by side.
    o.dataDir = "/tmp/vinefall-bench/" + std::to_string(getpid()) + "/" +
                std::string(setup.scene ? setup.scene : "start") + (setup.rendered ? "-drawn" : "");
    if (setup.scene) o.scene = setup.scene;
    if (setup.rendered) o.screenshot = "/tmp/vinefall-bench/unused.png";
    // Every run starts from a new player, so runs do not depend on what earlier ones saved.
    std::error_code ignored;
    std::filesystem::remove_all(o.dataDir, ignored);
    return o;
}

constexpr int kDrawnWarmupFrames = 120;

void WarmUp(vf::GameApp& app, const RunSetup& setup) {
    app.SetDrawing(false);
    for (int i = 0; i < setup.warmupFrames; ++i) app.StepFrame();
    float meter = setup.meter;
    const vf::GameManager* run = vf::GameManager::instance();
    if (setup.intoDeepestRow > 0 && run && !run->m_Dificulty.empty())
        meter = run->m_Dificulty.back().pos + setup.intoDeepestRow;
    for (int i = 0; i < 400000 && meter > 0; ++i) {
        const vf::GameManager* gm = vf::GameManager::instance();
        if (!gm || gm->m_Meter >= meter) break;
        app.StepFrame();
    }
    if (vf::GameBaseUI* ui = vf::GameBaseUI::instance()) {
        ui->gameObject().SetActive(setup.hud);
        if (setup.tutorial) ui->OpenTutorial();
    }
    if (setup.settingsOpen) {
        if (vf::MainSettingPopup* settings = vf::MainSettingPopup::instance()) settings->Open();
        for (int i = 0; i < 60; ++i) app.StepFrame();  // past the opening animation
    }
    app.SetDrawing(true);
    // The first drawn frames prepare what the frame draws (pictures at their drawn size, texts);
    // a steady frame is measured after them.
    for (int i = 0; i < kDrawnWarmupFrames; ++i) app.StepFrame();
}

// Starts the app and warms it up as `setup` says; false, the benchmark skipped, when it cannot start.
bool StartWarmedUp(benchmark::State& state, vf::GameApp& app, const RunSetup& setup) {
    std::string error;
    if (!app.Init(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    WarmUp(app, setup);
    return true;
}

// The raw-SDL reference of the app's last drawn frame; false when the app draws nothing.
bool BuildReference(vf::GameApp& app, bench::RawSdlReference& reference) {
    engine::Renderer* renderer = app.renderer();
    return renderer != nullptr && reference.Build(*renderer, renderer->LastFrameQuads(),
                                                  renderer->DesignWidth(), renderer->DesignHeight());
}

// The reference is drawn in blocks that alternate with blocks of the measured frames, so that both
// see the machine in the same state (a machine shared with others runs at a speed that changes from
// one second to the next), each with its caches warm, as it runs on its own. A block's first frame,
// after the other's, is not measured: it only fills the caches again.
constexpr int kBlockFrames = 50;

void ReportReference(benchmark::State& state, const bench::RawSdlReference& reference,
                     const bench::FrameTimes& frames, const bench::FrameTimes& references) {
    state.counters["ref_quads"] = static_cast<double>(reference.QuadCount());
    state.counters["ref_p50_ms"] = references.PercentileMs(50);
    state.counters["ratio_p50"] = frames.PercentileMs(50) / std::max(references.PercentileMs(50), 1e-6);
    state.counters["ratio_p99"] = frames.PercentileMs(99) / std::max(references.PercentileMs(99), 1e-6);
}

// Runs a warm-up, then measures frames (the bot plays, outside the measured time); reports the CPU
// time of single frames (median and 99th percentile), allocations per measured frame (SDL's
// included) and the frames that allocated at all, the objects made while measuring (pools fill on
// the first use of each slot), the texts rendered again and, for a drawn frame, its ratio to the
// raw-SDL reference of the same frame.
void RunFrames(benchmark::State& state, const RunSetup& setup) {
    vf::GameApp app(BenchOptions(setup));
    if (!StartWarmedUp(state, app, setup)) return;
    bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    int64_t frames = 0;
    TimedInput input(*app.headlessInput());  // the bot's thinking is not the game's frame
    if (setup.tabWalk) {
        // One round of the focus first: the ring's first visit to each button is warm-up.
        input.SetTabWalk(true);
        for (int i = 0; i < 40; ++i) app.engine().RunFrame(input);
    }
    bench::RawSdlReference reference;
    const bool withReference = setup.rendered && BuildReference(app, reference);
    bench::FrameTimes references(static_cast<std::size_t>(state.max_iterations));
    for (int i = 0; i < 20 && withReference; ++i) reference.DrawFrame();
    const size_t objectsBefore = app.engine().objectCount();
    const uint64_t textsBefore = app.engine().ui().texts().renderCount();
    int64_t allocatingFrames = 0;
    uint64_t allocations = 0;
    int inBlock = 0;
    const auto countAllocations = [&](auto&& frame) {
        const uint64_t before = bench::AllocationCount();
        frame();
        const uint64_t made = bench::AllocationCount() - before;
        allocations += made;
        allocatingFrames += made != 0 ? 1 : 0;
    };
    for (auto _ : state) {
        countAllocations([&] { TimedFrame(app, input, times); });
        ++frames;
        if (!withReference || ++inBlock < kBlockFrames) continue;
        inBlock = 0;
        reference.DrawFrame();
        for (int i = 0; i < kBlockFrames; ++i) {
            references.Start();
            reference.DrawFrame();
            references.Stop();
        }
        countAllocations([&] { app.engine().RunFrame(input); });
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    // What a deeper frame has more of: objects (pools filled so far) and colliders in play.
    state.counters["objects"] = static_cast<double>(app.engine().objectCount());
    state.counters["colliders"] = static_cast<double>(app.engine().physics().colliderCount());
    state.counters["parked"] = static_cast<double>(app.engine().physics().parkedCount());
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["objects_made"] = static_cast<double>(app.engine().objectCount() - objectsBefore);
    state.counters["texts_rendered"] =
        static_cast<double>(app.engine().ui().texts().renderCount() - textsBefore);
    state.counters["p50_ms"] = times.PercentileMs(50);
    state.counters["p99_ms"] = times.PercentileMs(99);
    if (vf::GameManager* gm = vf::GameManager::instance()) state.counters["meter"] = gm->m_Meter;
    if (withReference) ReportReference(state, reference, times, references);
}

// The keys of a headless autoplayed endless run, frame by frame: played by a bot of its own and
// kept (`keys` empty at first), or played back from what such a bot kept.
class KeysInput : public engine::FrameInput {
public:
    KeysInput(vf::RunTape& tape, std::vector<vf::BotKeys>& keys, bool playBack)
        : tape_(tape), keys_(keys), playBack_(playBack) {}
    bool Read(engine::Engine& engine) override {
        vf::BotKeys keys;
        if (playBack_) {
            keys = next_ < keys_.size() ? keys_[next_] : vf::BotKeys{};
            ++next_;
        } else {
            keys = bot_.Look();
            keys_.push_back(keys);
        }
        vf::Autoplayer::Press(keys, engine.input());
        if (vf::GameManager* gm = vf::GameManager::instance()) gm->m_Timer = vf::GameManager::valGameTime;
        tape_.StepFrame(engine, 1, vf::HeadlessInput::kFramesPerSecond);
        return true;
    }

private:
    vf::RunTape& tape_;
    std::vector<vf::BotKeys>& keys_;
    bool playBack_;
    std::size_t next_ = 0;
    vf::Autoplayer bot_{vf::AutoplayPolicy::Play};
};

// The keys a bot plays in `frames` frames from where `setup` warms up to; false when the app
// cannot start.
bool RecordBotKeys(benchmark::State& state, const RunSetup& setup, int64_t frames,
                   std::vector<vf::BotKeys>& keys) {
    vf::GameApp app(BenchOptions(setup));
    if (!StartWarmedUp(state, app, setup)) return false;
    KeysInput input(app.tape(), keys, false);
    for (int64_t i = 0; i < frames; ++i) app.engine().RunFrame(input);
    return true;
}

// An app at the place `setup` warms up to, ready to play back the keys a bot played from there: a
// first run to the same place plays `frames` frames with a bot and keeps its keys; this one, the
// same up to there, plays them back, so that its frames are measured as a game's, after its input
// and not after a bot that has just looked through every hazard on screen (it fills the caches
// with its own work).
class PlayedBackApp {
public:
    // False, the benchmark skipped, when the app cannot start.
    bool Prepare(benchmark::State& state, const RunSetup& setup, int64_t frames) {
        if (!RecordBotKeys(state, setup, frames, keys_)) return false;
        app_.emplace(BenchOptions(setup));
        if (!StartWarmedUp(state, *app_, setup)) return false;
        input_.emplace(app_->tape(), keys_, true);
        return true;
    }
    void RunFrame() { app_->engine().RunFrame(*input_); }
    vf::GameApp& app() { return *app_; }

private:
    std::vector<vf::BotKeys> keys_;
    std::optional<vf::GameApp> app_;
    std::optional<KeysInput> input_;
};

// The undrawn frames of RunFrames with nobody thinking between them.
void RunFramesPlayedBack(benchmark::State& state, const RunSetup& setup) {
    PlayedBackApp played;
    if (!played.Prepare(state, setup, state.max_iterations)) return;
    bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        times.Start();
        played.RunFrame();
        times.Stop();
    }
    state.counters["colliders"] = static_cast<double>(played.app().engine().physics().colliderCount());
    state.counters["p50_ms"] = times.PercentileMs(50);
    state.counters["p99_ms"] = times.PercentileMs(99);
    if (vf::GameManager* gm = vf::GameManager::instance()) state.counters["meter"] = gm->m_Meter;
}

// Played-back frames of two places of a run compared: the benchmark's own process plays `near`, a
// partner forked from it `far`; they take turns of kBlockFrames measured frames, each turn after a
// frame that is not measured (it fills the caches again after the other's turn), so that both
// frames are measured in the same seconds of the machine. Every other frame is timed on the
// thread's CPU clock, as the other frame benchmarks are, and the rest on the steady clock, whose
// reading does not add a system call's time to every frame.
class PlayedBackTurns {
public:
    PlayedBackTurns(bench::TakingTurns& turns, int blocks)
        : turns_(turns),
          blocks_(blocks),
          cpu_(TimesPerClock(blocks)),
          steady_(TimesPerClock(blocks), bench::FrameClock::Steady) {}

    static std::size_t TimesPerClock(int blocks) {
        return static_cast<std::size_t>(blocks) * kBlockFrames / 2;
    }

    // Records the keys, then warms up the app that plays them back.
    bool Prepare(benchmark::State& state, const RunSetup& setup) {
        return played_.Prepare(state, setup, static_cast<int64_t>(blocks_) * (kBlockFrames + 1));
    }

    // Every turn of this side; false when the other side has gone.
    bool Play() {
        for (int b = 0; b < blocks_; ++b) {
            if ((turns_.partner() || b > 0) && !turns_.Wait()) return false;
            played_.RunFrame();
            for (int i = 0; i < kBlockFrames; ++i) {
                bench::FrameTimes& times = i % 2 == 0 ? cpu_ : steady_;
                times.Start();
                played_.RunFrame();
                times.Stop();
            }
            turns_.Pass();
        }
        return true;
    }

    const bench::FrameTimes& cpu() const { return cpu_; }
    const bench::FrameTimes& steady() const { return steady_; }

private:
    bench::TakingTurns& turns_;
    int blocks_;
    PlayedBackApp played_;
    bench::FrameTimes cpu_;
    bench::FrameTimes steady_;
};

// The partner's side of RunFramePairPlayedBack: ready when warmed up, then its turns; it ends there,
// sending its CPU times and then its steady times.
[[noreturn]] void PlayPartnerTurns(benchmark::State& state, bench::TakingTurns& turns, const RunSetup& setup,
                                   int blocks) {
    std::vector<double> times;
    bool ok = false;
    {
        PlayedBackTurns side(turns, blocks);
        if (side.Prepare(state, setup)) {
            turns.Pass();  // ready
            ok = side.Play();
        }
        times = side.cpu().samples();
        times.insert(times.end(), side.steady().samples().begin(), side.steady().samples().end());
    }
    turns.EndPartner(times, ok);
}

// Both sides' median and 99th percentile, and the far frame's median and mean against the near one's.
void ReportPair(benchmark::State& state, const std::string& clock, const bench::FrameTimes& near,
                const bench::FrameTimes& far) {
    state.counters[clock + "_near_p50_ms"] = near.PercentileMs(50);
    state.counters[clock + "_near_p99_ms"] = near.PercentileMs(99);
    state.counters[clock + "_far_p50_ms"] = far.PercentileMs(50);
    state.counters[clock + "_far_p99_ms"] = far.PercentileMs(99);
    state.counters[clock + "_ratio_p50"] = far.PercentileMs(50) / std::max(near.PercentileMs(50), 1e-9);
    state.counters[clock + "_ratio_mean"] = far.MeanMs() / std::max(near.MeanMs(), 1e-9);
}

void RunFramePairPlayedBack(benchmark::State& state, const RunSetup& near, const RunSetup& far, int blocks) {
    bench::TakingTurns turns;
    if (!turns.Fork()) {
        state.SkipWithError("cannot fork the partner process");
        return;
    }
    if (turns.partner()) PlayPartnerTurns(state, turns, far, blocks);
    PlayedBackTurns side(turns, blocks);
    if (!side.Prepare(state, near)) return;
    if (!turns.Wait()) {  // the partner is ready
        state.SkipWithError("the partner process could not start");
        return;
    }
    bool played = false;
    for (auto _ : state) played = side.Play() && turns.Wait();  // the partner's last turn
    std::vector<double> farSamples;
    const std::size_t perClock = PlayedBackTurns::TimesPerClock(blocks);
    if (!played || !turns.ReceiveTimes(farSamples) || farSamples.size() != 2 * perClock) {
        state.SkipWithError("the partner process failed");
        return;
    }
    bench::FrameTimes farCpu(perClock);
    bench::FrameTimes farSteady(perClock, bench::FrameClock::Steady);
    for (std::size_t i = 0; i < farSamples.size(); ++i)
        (i < perClock ? farCpu : farSteady).Add(farSamples[i]);
    ReportPair(state, "cpu", side.cpu(), farCpu);
    ReportPair(state, "steady", side.steady(), farSteady);
}

void BM_RunFrameHanging(benchmark::State& s) {
    RunFrames(s, {"GameScene", false, false, 120});
}
void BM_RunFrameShallow(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, false, 0, 50});
}
void BM_RunFrameDeep(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, false, 20000});
}
void BM_RunFrameDeep5000(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, false, 0, 5000});
}
// The frame where the table's traps stop changing: from there on a deeper frame meets the same
// patterns, so the frame at 5000 m differs from this one only by depth.
void BM_RunFrameDeepestRow(benchmark::State& s) {
    RunSetup setup{"GameScene", true, false, 0};
    setup.intoDeepestRow = 300;
    RunFrames(s, setup);
}
void BM_RunFrameShallowPlayedBack(benchmark::State& s) {
    RunFramesPlayedBack(s, {"GameScene", true, false, 0, 50});
}
void BM_RunFrameDeep5000PlayedBack(benchmark::State& s) {
    RunFramesPlayedBack(s, {"GameScene", true, false, 0, 5000});
}
// The frame at 5000 m against the frame at 50 m, measured in turns; undrawn and drawn.
void BM_RunFramePair50And5000PlayedBack(benchmark::State& s) {
    RunFramePairPlayedBack(s, {"GameScene", true, false, 0, 50}, {"GameScene", true, false, 0, 5000}, 40);
}
void BM_RunFrameRenderedPair50And5000PlayedBack(benchmark::State& s) {
    RunFramePairPlayedBack(s, {"GameScene", true, true, 0, 50}, {"GameScene", true, true, 0, 5000}, 12);
}
void BM_RunFrameRenderedShallow(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 0, 50});
}
void BM_RunFrameRenderedDeep(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 0, 900});
}
void BM_RunFrameRenderedDeepBare(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 0, 900, false});
}
void BM_RunFrameRenderedDeepTutorial(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 0, 900, true, true});
}
void BM_RunFrameRendered5000(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 0, 5000});
}
void BM_RunFrameRendered5000Bare(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 0, 5000, false});
}
void BM_RunFrameRendered5000Tutorial(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 0, 5000, true, true});
}
// A whole autoplayed run of 36 000 drawn frames (ten minutes of play) from its first frame: the
// share of frames over a 60 Hz frame's 16.67 ms, the spread of frame times, and the allocations
// (SDL's included) and frames that allocated after the first ten seconds (the run's set-up).
void BM_LongDrawnRun(benchmark::State& state) {
    constexpr int kFrames = 36000;
    constexpr int kSetUpFrames = 600;
    for (auto _ : state) {
        vf::Options options = BenchOptions({"GameScene", true, true, 0});
        options.dataDir += "-long";  // its own player, so that it may run beside the other benchmarks
        std::error_code ignored;
        std::filesystem::remove_all(options.dataDir, ignored);
        vf::GameApp app(options);
        std::string error;
        if (!app.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        app.SetDrawing(true);
        bench::FrameTimes times(kFrames);
        TimedInput input(*app.headlessInput());
        int64_t allocatingFrames = 0;
        uint64_t allocations = 0;
        for (int i = 0; i < kFrames; ++i) {
            const uint64_t before = bench::AllocationCount();
            TimedFrame(app, input, times);
            if (i < kSetUpFrames) continue;
            const uint64_t made = bench::AllocationCount() - before;
            allocations += made;
            allocatingFrames += made != 0 ? 1 : 0;
        }
        state.counters["allocs"] = static_cast<double>(allocations);
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
        state.counters["over_16ms_share"] = times.ShareOverMs(1000.0 / 60);
        state.counters["p50_ms"] = times.PercentileMs(50);
        state.counters["p99_ms"] = times.PercentileMs(99);
        state.counters["p999_ms"] = times.PercentileMs(99.9);
        state.counters["max_ms"] = times.PercentileMs(100);
        if (vf::GameManager* gm = vf::GameManager::instance()) state.counters["meter"] = gm->m_Meter;
    }
}

void BM_MenuFrame(benchmark::State& s) {
    RunFrames(s, {nullptr, false, false, 600});
}
void BM_MenuFrameRendered(benchmark::State& s) {
    RunFrames(s, {nullptr, false, true, 600});
}
void BM_MenuFrameSettingsOpen(benchmark::State& s) {
    RunFrames(s, {nullptr, false, false, 600, 0, true, false, true});
}
void BM_MenuFrameSettingsOpenRendered(benchmark::State& s) {
    RunFrames(s, {nullptr, false, true, 600, 0, true, false, true});
}
void BM_MenuFrameSettingsTabWalk(benchmark::State& s) {
    RunFrames(s, {nullptr, false, false, 600, 0, true, false, true, true});
}

// From nothing to the first frame of the menu: content, scenes and the frames of the logo and the
// scene change, whose waits pass on the headless runner's fixed frame time without sleeping. Drawn,
// the frames of the waits are not drawn (they only wait) and the first menu frame is.
void ColdStartToMenu(benchmark::State& state, bool rendered) {
    for (auto _ : state) {
        vf::GameApp app(BenchOptions({nullptr, false, rendered, 0}));
        std::string error;
        if (!app.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double initDone = bench::ThreadCpuMs();
        app.SetDrawing(false);
        int frames = 0;
        while (!vf::MainManager::instance() && frames < 2000) {
            app.StepFrame();
            ++frames;
        }
        const double waitsDone = bench::ThreadCpuMs();
        app.SetDrawing(true);
        app.StepFrame();
        state.counters["frames_to_menu"] = frames;
        state.counters["wait_frames_cpu_ms"] = waitsDone - initDone;
        state.counters["first_menu_frame_cpu_ms"] = bench::ThreadCpuMs() - waitsDone;
    }
}

// The same in a window (a display is needed: run under xvfb-run). Its frames run on the real
// clock, so the logo's and the scene change's waits really pass; they are not counted: the time is
// the window's set-up with content and first scene, the frames of the waits without their sleeps
// (undrawn, they only wait, but one of them loads the menu's scene and pictures) and the first drawn
// menu frame, all on the wall clock, so that work done on other threads counts as long as it takes.
void BM_ColdStartToMenuWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        vf::Options options = BenchOptions({nullptr, false, false, 0});
        options.headless = false;
        vf::GameApp app(options);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        if (!app.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double initMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ClockOnlyInput input(app.tape());
        app.SetDrawing(false);
        double waitsMs = 0;
        while (!vf::MainManager::instance()) {
            const auto frame = std::chrono::steady_clock::now();
            app.engine().RunFrame(input);
            waitsMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // as the window's loop does
        }
        app.SetDrawing(true);
        const auto frameStart = std::chrono::steady_clock::now();
        app.engine().RunFrame(input);
        const double frameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        state.counters["init_ms"] = initMs;
        state.counters["wait_frames_ms"] = waitsMs;
        state.counters["first_menu_frame_ms"] = frameMs;
        state.counters["start_ms"] = initMs + waitsMs + frameMs;
        state.ResumeTiming();
    }
}

void BM_ColdStartToMenu(benchmark::State& state) {
    ColdStartToMenu(state, false);
}
void BM_ColdStartToMenuRendered(benchmark::State& state) {
    ColdStartToMenu(state, true);
}

}  // namespace

BENCHMARK(BM_RunFrameHanging)->Iterations(2000);
BENCHMARK(BM_RunFrameShallow)->Iterations(2000);
BENCHMARK(BM_RunFrameDeep)->Iterations(2000);
BENCHMARK(BM_RunFrameDeep5000)->Iterations(2000);
BENCHMARK(BM_RunFrameDeepestRow)->Iterations(2000);
BENCHMARK(BM_RunFrameShallowPlayedBack)->Iterations(2000);
BENCHMARK(BM_RunFrameDeep5000PlayedBack)->Iterations(2000);
BENCHMARK(BM_RunFramePair50And5000PlayedBack)->Iterations(1);
BENCHMARK(BM_RunFrameRenderedPair50And5000PlayedBack)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRenderedShallow)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRenderedDeep)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRenderedDeepBare)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRenderedDeepTutorial)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRendered5000)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRendered5000Bare)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRendered5000Tutorial)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongDrawnRun)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrame)->Iterations(2000);
BENCHMARK(BM_MenuFrameRendered)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameSettingsOpen)->Iterations(2000);
BENCHMARK(BM_MenuFrameSettingsOpenRendered)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameSettingsTabWalk)->Iterations(2000);
BENCHMARK(BM_ColdStartToMenu)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToMenuRendered)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdStartToMenuWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
