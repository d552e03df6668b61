// Steady-state frames of the game's scenes in the headless runner, with heap allocations per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "engine/engine.h"
#include "engine/ui/text_cache.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "menu/main_manager.h"
#include "menu/main_setting_popup.h"
#include "support/alloc_counter.h"

namespace {

struct RunSetup {
    const char* scene;  // nullptr: the game's own start, through the logo to the menu
    bool autoplay;
    bool rendered;  // draws every frame with the offscreen software renderer
    int warmupFrames;
    bool settingsOpen = false;  // the menu's settings dialog is open while measuring
};

vf::Options BenchOptions(const RunSetup& setup) {
    vf::Options o;
    o.headless = true;
    o.autoplay = setup.autoplay ? vf::AutoplayPolicy::Play : vf::AutoplayPolicy::None;
    o.endless = true;
    o.seed = 7;
    o.assetsDir = VF_BUILD_ASSETS;
    o.dataDir = "/tmp/vinefall-bench/" + std::string(setup.scene ? setup.scene : "start") +
                (setup.rendered ? "-drawn" : "");
    if (setup.scene) o.scene = setup.scene;
    if (setup.rendered) o.screenshot = "/tmp/vinefall-bench/unused.png";
    return o;
}

// Runs a warm-up, then measures frames; reports allocations per measured frame, the objects made
// while measuring (pools fill on the first use of each slot) and the texts rendered again.
void RunFrames(benchmark::State& state, const RunSetup& setup) {
    vf::GameApp app(BenchOptions(setup));
    std::string error;
    if (!app.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app.SetDrawing(false);
    for (int i = 0; i < setup.warmupFrames; ++i) app.StepFrame();
    if (setup.settingsOpen) {
        if (vf::MainSettingPopup* settings = vf::MainSettingPopup::instance()) settings->Open();
        for (int i = 0; i < 60; ++i) app.StepFrame();  // past the opening animation
    }
    app.SetDrawing(true);
    const uint64_t allocationsBefore = bench::AllocationCount();
    const size_t objectsBefore = app.engine().objectCount();
    const uint64_t textsBefore = app.engine().ui().texts().renderCount();
    int64_t frames = 0;
    for (auto _ : state) {
        app.StepFrame();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["objects_made"] = static_cast<double>(app.engine().objectCount() - objectsBefore);
    state.counters["texts_rendered"] =
        static_cast<double>(app.engine().ui().texts().renderCount() - textsBefore);
    if (vf::GameManager* gm = vf::GameManager::instance()) state.counters["meter"] = gm->m_Meter;
}

void BM_RunFrameHanging(benchmark::State& s) {
    RunFrames(s, {"GameScene", false, false, 120});
}
void BM_RunFrameShallow(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, false, 600});
}
void BM_RunFrameDeep(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, false, 20000});
}
void BM_RunFrameRenderedShallow(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 600});
}
void BM_RunFrameRenderedDeep(benchmark::State& s) {
    RunFrames(s, {"GameScene", true, true, 20000});
}
void BM_MenuFrame(benchmark::State& s) {
    RunFrames(s, {nullptr, false, false, 600});
}
void BM_MenuFrameRendered(benchmark::State& s) {
    RunFrames(s, {nullptr, false, true, 600});
}
void BM_MenuFrameSettingsOpen(benchmark::State& s) {
    RunFrames(s, {nullptr, false, false, 600, true});
}
void BM_MenuFrameSettingsOpenRendered(benchmark::State& s) {
    RunFrames(s, {nullptr, false, true, 600, true});
}

// From nothing to the first frame of the menu: content, scenes and the frames of the logo and the
// scene change, whose waits pass on the headless runner's fixed frame time without sleeping.
void BM_ColdStartToMenu(benchmark::State& state) {
    for (auto _ : state) {
        vf::GameApp app(BenchOptions({nullptr, false, false, 0}));
        std::string error;
        if (!app.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        int frames = 0;
        while (!vf::MainManager::instance() && frames < 2000) {
            app.StepFrame();
            ++frames;
        }
        state.counters["frames_to_menu"] = frames;
    }
}

}  // namespace

BENCHMARK(BM_RunFrameHanging)->Iterations(2000);
BENCHMARK(BM_RunFrameShallow)->Iterations(2000);
BENCHMARK(BM_RunFrameDeep)->Iterations(2000);
BENCHMARK(BM_RunFrameRenderedShallow)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunFrameRenderedDeep)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrame)->Iterations(2000);
BENCHMARK(BM_MenuFrameRendered)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameSettingsOpen)->Iterations(2000);
BENCHMARK(BM_MenuFrameSettingsOpenRendered)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToMenu)->Iterations(3)->Unit(benchmark::kMillisecond);
