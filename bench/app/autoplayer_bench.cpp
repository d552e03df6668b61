// The bot's decision step on a busy screen deep in a run: reading the screen and choosing the keys.
#include <benchmark/benchmark.h>

#include <string>

#include "app/autoplayer.h"
#include "app/game_app.h"
#include "app/options.h"
#include "game/game_manager.h"
#include "support/alloc_counter.h"

namespace {

void BM_AutoplayerDecision(benchmark::State& state) {
    vf::Options o;
    o.headless = true;
    o.autoplay = vf::AutoplayPolicy::Play;
    o.endless = true;
    o.seed = 7;
    o.scene = "GameScene";
    o.assetsDir = VF_BUILD_ASSETS;
    o.dataDir = "/tmp/vinefall-bench/autoplayer";
    vf::GameApp app(o);
    std::string error;
    if (!app.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 6000; ++i) app.StepFrame();  // deep rows, every kind of piece about
    vf::Autoplayer probe(vf::AutoplayPolicy::Play);
    uint64_t allocations = 0;
    int64_t decisions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.StepFrame();  // the run goes on with its own bot; the probe only looks
        const uint64_t before = bench::AllocationCount();
        state.ResumeTiming();
        benchmark::DoNotOptimize(probe.Look());
        state.PauseTiming();
        allocations += bench::AllocationCount() - before;
        ++decisions;
        state.ResumeTiming();
    }
    state.counters["allocs_per_decision"] =
        decisions ? static_cast<double>(allocations) / static_cast<double>(decisions) : 0;
    if (vf::GameManager* gm = vf::GameManager::instance()) state.counters["meter"] = gm->m_Meter;
}

}  // namespace

BENCHMARK(BM_AutoplayerDecision)->Iterations(2000)->Unit(benchmark::kMicrosecond);
