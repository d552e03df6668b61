// A headless 1080x1920 frame of 300 sprites from one atlas on the software renderer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/renderer.h"

namespace {

using engine::Vec2;

constexpr int kFrameSide = 128;
constexpr int kFramesPerRow = 4;
// 128 * 4 = 512 pixels a side, which gives 4 x 4 = 16 frames.
constexpr int kAtlasSide = kFrameSide * kFramesPerRow;
constexpr int kSprites = 300;

// A 512x512 atlas of 16 soft-edged discs, written once to a temporary folder.
std::string WriteAtlas() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vf_renderer_bench";
    std::filesystem::create_directories(dir);
    engine::Bitmap image;
    image.width = kAtlasSide;
    image.height = kAtlasSide;
    image.rgba.resize(static_cast<std::size_t>(kAtlasSide) * kAtlasSide * 4);
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            const float dx = static_cast<float>(x % kFrameSide) - kFrameSide / 2.0f;
            const float dy = static_cast<float>(y % kFrameSide) - kFrameSide / 2.0f;
            // Distance in pixels from the disc's rim, positive inside and negative in the corners.
            // Alpha is 32 times this, so it is 128 at 4 pixels in and full from about 8. The clamp
            // must come before the cast, as a negative float does not convert to a byte.
            const float edge = kFrameSide / 2.0f - std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * kAtlasSide + x) * 4];
            // Frames count row by row: x = 200, y = 300 gives 2 * 4 + 1 = 9, so red is 64 + 108 =
            // 172 and green 255 - 90 = 165. Up to frame 15 both stay within a byte.
            const int frame = (y / kFrameSide) * kFramesPerRow + x / kFrameSide;
            p[0] = static_cast<uint8_t>(64 + frame * 12);
            p[1] = static_cast<uint8_t>(255 - frame * 10);
            p[2] = static_cast<uint8_t>((x * 7) & 255);
            p[3] = static_cast<uint8_t>(std::clamp(edge * 32.0f, 0.0f, 255.0f));
        }
    }
    engine::Renderer::SavePng(image, (dir / "bench.png").string());
    std::ofstream json(dir / "bench.json");
    json << R"({"image":"bench.png","width":)" << kAtlasSide << R"(,"height":)" << kAtlasSide
         << R"(,"frames":{)";
    for (int i = 0; i < kFramesPerRow * kFramesPerRow; ++i) {
        // The names s0 to s15 follow the same row-by-row order as the pixels: s6 lies at x = 256,
        // y = 128. MakeScene() looks the frames up by these names.
        json << (i ? "," : "") << "\"s" << i << "\":{\"x\":" << (i % kFramesPerRow) * kFrameSide
             << ",\"y\":" << (i / kFramesPerRow) * kFrameSide << ",\"w\":" << kFrameSide
             << ",\"h\":" << kFrameSide << "}";
    }
    json << "}}";
    // The stream is flushed and closed as the function returns, so the JSON is complete before the
    // caller loads it.
    return (dir / "bench.json").string();
}

// The arguments of one DrawQuad() call, worked out ahead so the timed loop does no layout. `frame`
// is borrowed from the renderer's FindSprite().
struct Sprite {
    const engine::SpriteFrame* frame;
    std::array<Vec2, 4> corners;
    engine::Color color;
    bool flipX;
    int32_t sortKey;
};

// What the frame's sprites do beyond being drawn at their atlas size with a quarter of
// them mirrored. SDL's software blitter has a fast path only for unscaled, unmodulated
// copies, so each of these shows a slower path on its own.
enum class Variant { AtlasSize, Scaled, Tinted, Rotated };

// Lays out the sprites from a fixed seed, so a variant gets the same scene in every run. The atlas
// must be loaded first, because the frames found here are used without a check.
std::vector<Sprite> MakeScene(const engine::Renderer& renderer, Variant variant) {
    std::vector<Sprite> sprites;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t range) {
        // A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are
        // dropped because they repeat with a short period; the result is 0 to range - 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < kSprites; ++i) {
        std::string name = "s";
        name += std::to_string(i % 16);
        const engine::SpriteFrame* frame = renderer.FindSprite(name);
        // Only Scaled draws a number here, for a side of 100 to 259 pixels. The extra draw shifts
        // all later ones, so its sprites lie elsewhere than in AtlasSize; the same goes for
        // Rotated below, while Tinted keeps the AtlasSize layout.
        const float size =
            variant == Variant::Scaled ? 100.0f + static_cast<float>(next(160)) : frame->drawSize.x;
        const Vec2 centre{static_cast<float>(next(1080)), static_cast<float>(next(1920))};
        const float angle = variant == Variant::Rotated && i % 3 == 0
                                ? static_cast<float>(next(360)) * 3.14159f / 180.0f
                                : 0.0f;
        // `ax` is half the width along the turned x axis, and `ay` is `ax` turned by a quarter.
        // Unturned at size 128 they are (64, 0) and (0, 64), so the first corner is the centre
        // minus 64 both ways.
        const Vec2 ax{std::cos(angle) * size / 2, std::sin(angle) * size / 2};
        const Vec2 ay{-ax.y, ax.x};
        const std::array<Vec2, 4> corners = {centre - ax - ay, centre + ax - ay, centre + ax + ay,
                                             centre - ax + ay};
        const engine::Color color =
            variant == Variant::Tinted ? engine::Color{1, 0.8f, 0.8f, 0.75f} : engine::Color{1, 1, 1, 1};
        sprites.push_back({frame, corners, color, i % 4 == 0, static_cast<int32_t>(next(10))});
    }
    return sprites;
}

void RendererFrame(benchmark::State& state, Variant variant) {
    engine::Renderer renderer;
    engine::RendererConfig config;
    config.mode = engine::RenderMode::Headless;
    // The order matters: the atlas is written and loaded only once Init() has succeeded, and a
    // failure of either is reported from LastError().
    if (!renderer.Init(config) || !renderer.LoadAtlas(WriteAtlas()).IsValid()) {
        state.SkipWithError(renderer.LastError().c_str());
        return;
    }
    const std::vector<Sprite> sprites = MakeScene(renderer, variant);
    for (auto _ : state) {
        renderer.BeginFrame({0.1f, 0.1f, 0.15f, 1});
        for (const Sprite& s : sprites)
            renderer.DrawQuad(*s.frame, s.corners, s.color, s.flipX, false, s.sortKey);
        renderer.EndFrame();
    }
    state.counters["sprites"] = kSprites;
}

void BM_RendererFrame300Sprites(benchmark::State& state) {
    RendererFrame(state, Variant::AtlasSize);
}
void BM_RendererFrame300SpritesScaled(benchmark::State& state) {
    RendererFrame(state, Variant::Scaled);
}
void BM_RendererFrame300SpritesTinted(benchmark::State& state) {
    RendererFrame(state, Variant::Tinted);
}
void BM_RendererFrame300SpritesRotated(benchmark::State& state) {
    RendererFrame(state, Variant::Rotated);
}

BENCHMARK(BM_RendererFrame300Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererFrame300SpritesScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererFrame300SpritesTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererFrame300SpritesRotated)->Unit(benchmark::kMillisecond);

}  // namespace
