// The engine's own pixel loops on a full 1080x1920 output: the background's doubled copy (opaque
// and with soft edges), a blended fill, a faded copy and a fading full-screen flash at four times
// its size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/pixel_bake.h"

namespace {

constexpr int kW = 1080;
constexpr int kH = 1920;

// The buffers one benchmark works on. `out` is filled once and not reset between iterations, so
// each blend lands on the result of the one before.
struct Pictures {
    std::vector<uint32_t> out = std::vector<uint32_t>(static_cast<size_t>(kW) * kH, 0xff203040u);
    std::vector<uint32_t> half = std::vector<uint32_t>(static_cast<size_t>(kW / 2) * (kH / 2));
    std::vector<uint32_t> full = std::vector<uint32_t>(static_cast<size_t>(kW) * kH);

    explicit Pictures(bool soft) {
        for (size_t i = 0; i < half.size(); ++i) {
            // The test for 7 comes first: with `soft`, pixel 21 is clear although 3 divides it
            // too, pixel 3 gets alpha 128 and pixel 1 is opaque.
            const uint32_t alpha = soft ? (i % 7 == 0 ? 0u : (i % 3 == 0 ? 128u : 255u)) : 255u;
            half[i] = (alpha << 24) | static_cast<uint32_t>(i * 2654435761u & 0xffffffu);
        }
        // 1080 is the row width, so each row has 300 half-see-through pixels on the left and 780
        // empty ones.
        for (size_t i = 0; i < full.size(); ++i) full[i] = (i % 1080 < 300 ? 0xc0ff3a2au : 0u);
    }
    // The last value is the row length in bytes, 1080 * 4 = 4320. The target borrows `out`, so it
    // must not outlive this object.
    engine::PixelTarget Out() { return {out.data(), kW, kH, kW * 4}; }
};

// Maps the whole 540x960 source onto 1080x1920, exactly twice its size each way.
engine::BakeParams Doubled(bool tinted) {
    engine::BakeParams p;
    p.source = {0, 0, kW / 2, kH / 2};
    p.width = kW;
    p.height = kH;
    if (tinted) p.tintR = 200;
    return p;
}

void BM_BlendDoubledOpaque(benchmark::State& state) {
    Pictures pictures(false);
    for (auto _ : state) {
        // The source row is 540 pixels of 4 bytes, which is kW * 2 = 2160 bytes.
        engine::BlendDoubled({pictures.half.data(), kW / 2, kH / 2, kW * 2}, Doubled(true), 0, 0, 255,
                             pictures.Out(), {0, 0, kW, kH});
        // Makes the compiler treat the written pixels as read, so the blend cannot be dropped.
        benchmark::ClobberMemory();
    }
}

void BM_BlendDoubledSoft(benchmark::State& state) {
    Pictures pictures(true);
    for (auto _ : state) {
        engine::BlendDoubled({pictures.half.data(), kW / 2, kH / 2, kW * 2}, Doubled(true), 0, 0, 255,
                             pictures.Out(), {0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}

void BM_BlendFillDim(benchmark::State& state) {
    Pictures pictures(false);
    for (auto _ : state) {
        // Stops at row 1400, so the lowest 520 rows of the output stay as they were.
        engine::BlendFill(pictures.Out(), {0, 0, kW, 1400}, 0, 0, 0, 153);
        benchmark::ClobberMemory();
    }
}

void BM_BlendCopyFaded(benchmark::State& state) {
    Pictures pictures(false);
    for (auto _ : state) {
        engine::BlendCopy({pictures.full.data(), kW, kH, kW * 4}, 0, 0, 100, pictures.Out(), {0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}

// A 270x480 flash, half-see-through round a clear middle, drawn fading at four times its size.
void BM_BlendMagnifiedFlash(benchmark::State& state) {
    Pictures pictures(false);
    constexpr int kFlashW = kW / 4;
    constexpr int kFlashH = kH / 4;
    std::vector<uint32_t> flash(static_cast<size_t>(kFlashW) * kFlashH);
    for (int y = 0; y < kFlashH; ++y) {
        for (int x = 0; x < kFlashW; ++x) {
            // Clear for x 61 to 209 and y 101 to 379, which leaves a coloured border about 60
            // pixels wide at the sides and 100 at top and bottom.
            const bool middle = x > 60 && x < kFlashW - 60 && y > 100 && y < kFlashH - 100;
            flash[static_cast<size_t>(y) * kFlashW + x] = middle ? 0u : 0xa0ff2020u;
        }
    }
    engine::BakeParams p;
    p.source = {0, 0, kFlashW, kFlashH};
    p.width = kW;
    p.height = kH;
    for (auto _ : state) {
        // The factor 4 has to agree with the sizes in `p`: 270 * 4 = 1080 and 480 * 4 = 1920.
        engine::BlendMagnified({flash.data(), kFlashW, kFlashH, kFlashW * 4}, p, 4, 0, 0, 150, pictures.Out(),
                               {0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_BlendDoubledOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendDoubledSoft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendFillDim)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendCopyFaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendMagnifiedFlash)->Unit(benchmark::kMillisecond);

}  // namespace
