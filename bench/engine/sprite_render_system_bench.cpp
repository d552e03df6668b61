// A whole engine frame that draws 300 sprites of the game's atlas under a scaled parent through
// the sprite render system, on the headless software renderer at 1080x1920.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/sprite_render_system.h"
#include "engine/sprite_renderer.h"

namespace {

constexpr int kSprites = 300;
constexpr std::array<const char*, 6> kFrames = {"coin_gold", "coin_silver", "coin_bronze",
                                                "item_time", "blade_0",     "launcher_0"};

// Still: nothing moves. ParentMoves: the parent of every sprite moves, so every world matrix is
// computed again. OutOfView: the camera looks away, so every sprite is culled and what is left is
// the system's own walk over its sprites, with the clear and the present.
enum class Motion { Still, ParentMoves, OutOfView };

void SpriteRenderSystemFrame(benchmark::State& state, Motion motion) {
    engine::FakeClock clock;
    engine::Engine engine(clock);
    engine::Renderer renderer;
    engine::RendererConfig config;
    config.mode = engine::RenderMode::Headless;
    const std::string atlas = std::string(VF_BUILD_ASSETS) + "/art/game.json";
    if (!renderer.Init(config) || !renderer.LoadAtlas(atlas).IsValid()) {
        state.SkipWithError(renderer.LastError().c_str());
        return;
    }
    {
        engine::SpriteRenderSystem system(engine, renderer);
        engine::GameObject* view = engine.CreateObject("Camera");
        auto* camera = view->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(9.6f);
        camera->SetClearColor({0.1f, 0.1f, 0.15f, 1});
        // The run's pixel space: 1 unit is 100 pixels, the origin at the top centre of the view.
        engine::GameObject* world = engine.CreateObject("World");
        world->SetLocalPosition({0, 9.6f, 0});
        world->SetLocalScale({0.01f, 0.01f, 1});
        uint32_t seed = 12345;
        const auto next = [&seed](uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < kSprites; ++i) {
            engine::GameObject* o = engine.CreateObject("Sprite", world);
            o->SetLocalPosition({static_cast<float>(next(1080)) - 540, -static_cast<float>(next(1920)), 0});
            if (i % 3 == 0) o->SetLocalRotation(static_cast<float>(next(360)));
            auto* sprite = o->AddComponent<engine::SpriteRenderer>();
            sprite->SetSprite(kFrames[i % kFrames.size()]);
            sprite->SetFlipX(i % 4 == 0);
            sprite->SetSortingOrder(static_cast<int>(next(10)));
        }
        if (motion == Motion::OutOfView) view->SetLocalPosition({0, 100, 0});
        for (int i = 0; i < 3; ++i) {  // warm-up: lists reach their size
            clock.Advance(1.0 / 60.0);
            engine.RunFrame();
        }
        float x = 0;
        for (auto _ : state) {
            if (motion == Motion::ParentMoves) {
                x = x > 0.5f ? -0.5f : x + 0.01f;
                world->SetLocalPosition({x, 9.6f, 0});
            }
            clock.Advance(1.0 / 60.0);
            engine.RunFrame();
        }
        state.counters["drawn"] = system.lastFrameStats().drawn;
        state.counters["culled"] = system.lastFrameStats().culled;
        engine.Shutdown();
    }
}

void BM_SpriteRenderSystem300(benchmark::State& state) {
    SpriteRenderSystemFrame(state, Motion::Still);
}
void BM_SpriteRenderSystem300ParentMoving(benchmark::State& state) {
    SpriteRenderSystemFrame(state, Motion::ParentMoves);
}

void BM_SpriteRenderSystem300OutOfView(benchmark::State& state) {
    SpriteRenderSystemFrame(state, Motion::OutOfView);
}

BENCHMARK(BM_SpriteRenderSystem300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteRenderSystem300ParentMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteRenderSystem300OutOfView)->Unit(benchmark::kMillisecond);

}  // namespace
