// The UI pass drawn through the headless renderer: a HUD-like canvas of the UI atlas's sprites, a
// time bar cut by its fill and three texts, over an empty world. Reports heap allocations per frame
// and text uploads after warm-up; either being above zero is an error.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ttf_text_rasteriser.h"
#include "engine/ui/ui_system.h"
#include "engine/ui_render_sink.h"
#include "support/alloc_counter.h"

namespace {

// Builds a fixed set of UI elements once, then draws the same unchanged tree frame after frame
// through a single sink. BuildHud places its elements with AddRect, which returns the rect so that
// the caller can add an image or a text to the same object. The benchmark loads the atlas and sets
// the text rasteriser before the first draw, and compares counters read after the warm-up with
// their values after the measured loop.
engine::RectTransform* AddRect(engine::Engine& e, engine::GameObject* parent, engine::Vec2 pos,
                               engine::Vec2 size) {
    auto* rt = e.CreateObject("element", parent)->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

void BuildHud(engine::Engine& e) {
    engine::GameObject* canvas = e.CreateObject("hud");
    canvas->AddComponent<engine::Canvas>();
    // The x positions run from -500 to 28 in steps of 48, which leaves 4 units between sprites 44
    // wide. The modulo makes the last two elements reuse digit_0 and digit_1.
    for (int i = 0; i < 12; ++i) {
        AddRect(e, canvas, {-500.0f + 48 * i, 880}, {44, 64})
            ->gameObject()
            .AddComponent<engine::Image>()
            ->SetSprite("digit_" + std::to_string(i % 10));
    }
    auto* fill = AddRect(e, canvas, {0, 780}, {890, 30})->gameObject().AddComponent<engine::Image>();
    fill->SetFillAmount(0.6f);
    fill->SetColor({0.9f, 0.7f, 0.2f, 1});
    const char* buttons[] = {"btn_left", "btn_right", "btn_jump", "btn_pause"};
    // The x positions are -390, -130, 130 and 390, so buttons 240 wide stand 20 apart.
    for (int i = 0; i < 4; ++i) {
        AddRect(e, canvas, {-390.0f + 260 * i, -790}, {240, 240})
            ->gameObject()
            .AddComponent<engine::Image>()
            ->SetSprite(buttons[i]);
    }
    engine::GameObject* dialogs = e.CreateObject("dialogs");
    dialogs->AddComponent<engine::Canvas>()->SetSortingOrder(10);
    AddRect(e, dialogs, {0, 0}, {800, 600})
        ->gameObject()
        .AddComponent<engine::Image>()
        ->SetSprite("dialog_frame");
    const char* texts[] = {"123m", "4,560", "왼쪽 버튼을 눌러 이동하세요"};
    // The y positions are 200, 80 and -40. Only the third string is Korean, hence the language
    // chosen by index below.
    for (int i = 0; i < 3; ++i) {
        auto* t =
            AddRect(e, dialogs, {0, 200.0f - 120 * i}, {700, 100})->gameObject().AddComponent<engine::Text>();
        t->SetText(texts[i]);
        t->SetFontSize(48);
        t->SetLanguage(i == 2 ? engine::TextLanguage::Korean : engine::TextLanguage::English);
    }
}

void BM_UiRenderSinkHudFrame(benchmark::State& state) {
    engine::FakeClock clock;
    engine::Engine e{clock};
    engine::Renderer renderer;
    engine::RendererConfig config;
    config.mode = engine::RenderMode::Headless;
    // The atlas is loaded only if Init succeeded; a failure of either ends the benchmark with the
    // renderer's own message.
    if (!renderer.Init(config) ||
        !renderer.LoadAtlas(std::string(VF_BUILD_ASSETS) + "/art/ui.json").IsValid()) {
        state.SkipWithError(renderer.LastError().c_str());
        return;
    }
    engine::TtfTextRasteriser rasteriser;
    e.ui().texts().SetRasteriser(&rasteriser);
    BuildHud(e);
    {
        // The inner scope destroys the sink before the engine is shut down and while the renderer
        // it was given still exists.
        engine::UiRenderSink sink(renderer);
        const auto frame = [&] {
            renderer.BeginFrame({0, 0, 0, 1});
            sink.Draw(e.ui(), 0, 1 << 24);
            renderer.EndFrame();
        };
        for (int i = 0; i < 3; ++i) frame();  // warm-up: texts render and upload, lists reach their size
        const uint64_t uploads = sink.textUploads();
        const uint64_t allocations = bench::AllocationCount();
        for (auto _ : state) frame();
        const double frames = static_cast<double>(state.iterations());
        // The allocation count is read before any counter is stored, so filling the counter map is
        // not charged to the frames. The division is in floating point: one allocation in 1000
        // frames gives 0.001, which still fails the check below.
        const double perFrame = static_cast<double>(bench::AllocationCount() - allocations) / frames;
        state.counters["allocs_per_frame"] = perFrame;
        state.counters["text_uploads"] = static_cast<double>(sink.textUploads() - uploads);
        if (sink.textUploads() != uploads) state.SkipWithError("an unchanged text was uploaded again");
        if (perFrame > 0) state.SkipWithError("the UI pass allocated");
    }
    e.Shutdown();
    // The rasteriser is declared after the engine and so is destroyed before it; clearing the
    // pointer keeps the text cache from holding a dangling one.
    e.ui().texts().SetRasteriser(nullptr);
}
BENCHMARK(BM_UiRenderSinkHudFrame)->Unit(benchmark::kMillisecond);

}  // namespace
