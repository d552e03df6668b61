// The replay writer and reader per frame of a run, with heap allocations per frame (none once the
// writer's buffer is reserved at the run's start) and the bytes a window's 30 s take.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "data/replay.h"
#include "support/alloc_counter.h"

namespace {

// A window's frame: its time wanders around 1/60 s in ticks of 0.1 ms, the keys change now and then.
vf::ReplayFrame WindowFrame(uint32_t i) {
    const uint32_t wander = (i * 2654435761u) >> 28;
    return {160 + wander, static_cast<uint8_t>((i / 40) % 2 ? vf::kReplayLeft : vf::kReplayRight)};
}

void BM_ReplayWriterFrame(benchmark::State& state) {
    vf::ReplayWriter writer;
    writer.Begin({});
    uint32_t i = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        writer.Frame(WindowFrame(i++));
        if (writer.buffer().size() + 64 > vf::ReplayWriter::kReserveBytes) {
            state.PauseTiming();
            writer.Begin({});  // a new run: the frames counted stay within one reserve
            state.ResumeTiming();
        }
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    vf::ReplayWriter thirty;
    thirty.Begin({});
    for (uint32_t f = 0; f < 1800; ++f) thirty.Frame(WindowFrame(f));
    state.counters["bytes/30s"] = static_cast<double>(vf::EncodeReplay(thirty.Finish({})).size());
}
BENCHMARK(BM_ReplayWriterFrame);

void BM_ReplayReaderFrame(benchmark::State& state) {
    vf::ReplayWriter writer;
    writer.Begin({});
    for (uint32_t f = 0; f < 36000; ++f) writer.Frame(WindowFrame(f));
    const vf::Replay replay = writer.Finish({});
    auto reader = std::make_unique<vf::ReplayReader>(replay);
    const uint64_t before = bench::AllocationCount();
    uint64_t allocationsOutside = 0;
    for (auto _ : state) {
        vf::ReplayFrame frame;
        if (!reader->Next(frame)) {
            const uint64_t at = bench::AllocationCount();
            reader = std::make_unique<vf::ReplayReader>(replay);  // the next run
            allocationsOutside += bench::AllocationCount() - at;
            reader->Next(frame);
        }
        benchmark::DoNotOptimize(frame);
    }
    const uint64_t allocations = bench::AllocationCount() - before - allocationsOutside;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReplayReaderFrame);

}  // namespace
