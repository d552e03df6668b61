/*
 * Builds a whole heads-up display in a real engine and times two things on it: a full UI drawing
 * pass and a single pointer hit test. The drawing pass goes to a sink that only counts, so no
 * pixel work for a screen is included. Texts are rendered once in a warm-up pass, and the
 * benchmark reports an error if the timed passes render one again.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ttf_text_rasteriser.h"
#include "engine/ui/ui_draw_sink.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

// Counts the draws so the pass cannot be optimised away.
class CountingSink : public engine::UiDrawSink {
public:
    // A running total over all passes, not reset between them.
    long draws = 0;
    void DrawSprite(const engine::UiSpriteDraw&) override { ++draws; }
    void DrawRect(const engine::UiRect&, engine::Color) override { ++draws; }
    void DrawText(const engine::TextTexture&, const engine::UiRect&, engine::Color, bool, bool) override {
        ++draws;
    }
};

// Both anchors are the same point of the parent, so the element does not stretch with it. The
// returned transform also leads to the new object, to which callers add components or further
// children.
engine::RectTransform* AddRect(engine::Engine& e, engine::GameObject* parent, engine::Vec2 anchor,
                               engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* o = e.CreateObject("element", parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// A heads-up display like the run's: a top bar with meter and gold digits and a time bar, warning
// overlays, three control buttons with icons, a pause button and three texts.
void BuildHud(engine::Engine& e) {
    engine::GameObject* canvas = e.CreateObject("hud");
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(0);
    engine::RectTransform* bar = AddRect(e, canvas, {0.5f, 1}, {0, -80}, {1080, 160});
    bar->gameObject().AddComponent<engine::Image>()->SetSprite("hud_top");
    for (int i = 0; i < 12; ++i) {  // meter and gold digits
        // Digits stand 48 apart and are 44 wide, so 4 units stay free between them: the first is
        // at 60, the last at 60 + 48 * 11 = 588. The sprite names start again after nine, so the
        // last two are digit_0 and digit_1.
        engine::RectTransform* digit =
            AddRect(e, &bar->gameObject(), {0, 0.5f}, {60.0f + 48 * i, 0}, {44, 64});
        digit->gameObject().AddComponent<engine::Image>()->SetSprite("digit_" + std::to_string(i % 10));
    }
    engine::RectTransform* timeBack = AddRect(e, canvas, {0.5f, 1}, {0, -190}, {900, 40});
    timeBack->gameObject().AddComponent<engine::Image>()->SetSprite("time_back");
    engine::RectTransform* timeFill = AddRect(e, &timeBack->gameObject(), {0.5f, 0.5f}, {0, 0}, {890, 30});
    auto* fill = timeFill->gameObject().AddComponent<engine::Image>();
    fill->SetSprite("time_fill");
    // A partly filled bar, so the pass also covers an image that is not drawn whole.
    fill->SetFillAmount(0.6f);
    for (const char* name : {"warn_time", "warn_damage"}) {
        // The zero size is only a placeholder, as StretchToParent() sets the extent next.
        engine::RectTransform* warn = AddRect(e, canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
        warn->StretchToParent();
        auto* image = warn->gameObject().AddComponent<engine::Image>();
        image->SetSprite(name);
        // The overlays cover the whole canvas, so they must stay out of hit tests or they could
        // take presses meant for the buttons.
        image->SetRaycastTarget(false);
    }
    const engine::Vec2 buttons[] = {{170, 170}, {450, 170}, {910, 170}};
    for (const engine::Vec2 at : buttons) {
        // Each button is three objects: the face, which carries the Button, and an icon and a
        // frame as its children.
        engine::RectTransform* b = AddRect(e, canvas, {0, 0}, at, {260, 260});
        b->gameObject().AddComponent<engine::Image>()->SetSprite("button");
        b->gameObject().AddComponent<engine::Button>();
        engine::RectTransform* icon = AddRect(e, &b->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120});
        icon->gameObject().AddComponent<engine::Image>()->SetSprite("icon");
        AddRect(e, &b->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 200})
            ->gameObject()
            .AddComponent<engine::Image>()
            ->SetSprite("frame");
    }
    engine::RectTransform* pause = AddRect(e, canvas, {1, 1}, {-80, -260}, {100, 100});
    pause->gameObject().AddComponent<engine::Image>()->SetSprite("pause");
    pause->gameObject().AddComponent<engine::Button>();
    const char* texts[] = {"123m", "4,560", "왼쪽 버튼을 눌러 이동하세요"};
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* r = AddRect(e, canvas, {0.5f, 0.5f}, {0, 300.0f - 120 * i}, {800, 100});
        auto* t = r->gameObject().AddComponent<engine::Text>();
        t->SetText(texts[i]);
        t->SetFontSize(48);
        // Only the third text is Korean; the language has to go with the string at the same index.
        t->SetLanguage(i == 2 ? engine::TextLanguage::Korean : engine::TextLanguage::English);
        t->SetAlignment(engine::HorizontalAlign::Center, engine::VerticalAlign::Middle);
    }
}

void BM_UiLayoutAndDrawHud(benchmark::State& state) {
    engine::FakeClock clock;
    engine::Engine e{clock};
    engine::TtfTextRasteriser rasteriser;
    // Set before the first pass, since that pass renders the texts.
    e.ui().texts().SetRasteriser(&rasteriser);
    BuildHud(e);
    CountingSink sink;
    engine::DrawUi(e.ui(), sink);  // warm-up: the three texts render here
    // Both values are taken after exactly one pass: the render count then includes the first
    // rendering of the texts, and the sink's total equals the draws of one frame.
    const uint64_t rendersBefore = e.ui().texts().renderCount();
    const long drawsPerFrame = sink.draws;
    for (auto _ : state) {
        engine::DrawUi(e.ui(), sink);
        benchmark::DoNotOptimize(sink.draws);
    }
    const uint64_t rerenders = e.ui().texts().renderCount() - rendersBefore;
    state.counters["draws_per_frame"] = static_cast<double>(drawsPerFrame);
    state.counters["objects"] = static_cast<double>(e.objectCount());
    state.counters["text_rerenders"] = static_cast<double>(rerenders);
    // A repeated rendering would mix text rasterising into the layout and drawing time, so the
    // result is marked as an error instead of being reported as a normal timing.
    if (rerenders != 0) state.SkipWithError("an unchanged text was rendered again");
    e.Shutdown();
    // The rasteriser is declared after the engine and so is destroyed before it; clearing the
    // pointer keeps the engine from holding a dead one.
    e.ui().texts().SetRasteriser(nullptr);
}
BENCHMARK(BM_UiLayoutAndDrawHud);

void BM_UiHitTestHud(benchmark::State& state) {
    engine::FakeClock clock;
    engine::Engine e{clock};
    BuildHud(e);
    // The point is meant for the middle button, placed 450 across and 170 up from the bottom left:
    // on a screen 1920 high, counted from the top, that is 1920 - 170 = 1750. No rasteriser is
    // set, as nothing is drawn here.
    for (auto _ : state) benchmark::DoNotOptimize(e.ui().pointers().HitTest({450, 1750}));
}
BENCHMARK(BM_UiHitTestHud);

}  // namespace
