// Steady-state frames of a run in the headless runner, with heap allocations per frame.
#include <benchmark/benchmark.h>

#include "app/game_app.h"
#include "app/options.h"
#include "engine/engine.h"
#include "game/game_manager.h"
#include "support/alloc_counter.h"

namespace {

vf::Options BenchOptions(bool autoplay) {
    vf::Options o;
    o.headless = true;
    o.autoplay = autoplay;
    o.endless = true;
    o.seed = 7;
    o.assetsDir = VF_BUILD_ASSETS;
    o.dataDir = "/tmp/vinefall-bench";
    o.scene = "GameScene";
    return o;
}

// Runs a warm-up, then measures frames; reports allocations per measured frame and the meter.
void RunFrames(benchmark::State& state, bool autoplay, int warmupFrames) {
    vf::GameApp app(BenchOptions(autoplay));
    std::string error;
    if (!app.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < warmupFrames; ++i) app.StepFrame();
    const uint64_t before = bench::AllocationCount();
    const size_t objectsBefore = app.engine().objectCount();
    int64_t frames = 0;
    for (auto _ : state) {
        app.StepFrame();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    // Pools fill on first use of each slot; objects made while measuring explain allocations.
    state.counters["objects_made"] = static_cast<double>(app.engine().objectCount() - objectsBefore);
    if (vf::GameManager* gm = vf::GameManager::instance()) state.counters["meter"] = gm->m_Meter;
}

void BM_RunFrameHanging(benchmark::State& state) { RunFrames(state, false, 120); }
void BM_RunFrameAutoplayShallow(benchmark::State& state) { RunFrames(state, true, 600); }
void BM_RunFrameAutoplayDeep(benchmark::State& state) { RunFrames(state, true, 20000); }

}  // namespace

BENCHMARK(BM_RunFrameHanging)->Iterations(2000);
BENCHMARK(BM_RunFrameAutoplayShallow)->Iterations(2000);
BENCHMARK(BM_RunFrameAutoplayDeep)->Iterations(2000);
