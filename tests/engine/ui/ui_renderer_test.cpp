/*
 * Checks what the UI renderer sends to its sink and how often it has texts rendered. Each test
 * builds canvases and components, calls Draw, and compares the recorded lines; counts from the
 * fake rasteriser or the text cache show whether a change cost a new rendering. The last tests
 * follow a text's cache slot from its first use to its release, and the table of languages and
 * faces they depend on is checked at the end.
 */
#include "engine/ui/ui_renderer.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

using engine::UiRect;

namespace {

class UiRendererTest : public UiFixture {
protected:
    FakeRasteriser rasteriser;
    RecordingSink sink;
    void SetUp() override { engine.ui().texts().SetRasteriser(&rasteriser); }
    // The fake is a member of this class and is destroyed before the engine in the base, so the
    // engine must let go of it first.
    void TearDown() override { engine.ui().texts().SetRasteriser(nullptr); }
    void Draw() {
        // Clears only what belongs to one frame. Released texts add up over all draws, which lets
        // a test see that an id is reported once.
        sink.lines.clear();
        sink.sprites.clear();
        engine::DrawUi(engine.ui(), sink);
    }
};

}  // namespace

TEST_F(UiRendererTest, DrawsCanvasesBySortingOrderAndObjectsInHierarchyOrder) {
    // Made first but sorted above the other canvas, so its sprite must come last.
    engine::GameObject* top = MakeCanvas("top", 2);
    engine::GameObject* bottom = MakeCanvas("bottom", 1);
    MakeRect("t", top, {0, 0}, {10, 10})->gameObject().AddComponent<engine::Image>()->SetSprite("t");
    engine::RectTransform* panel = MakeRect("panel", bottom, {0, 0}, {100, 100});
    panel->gameObject().AddComponent<engine::Image>();  // no sprite: a plain rectangle
    MakeRect("child", &panel->gameObject(), {0, 0}, {20, 20})
        ->gameObject()
        .AddComponent<engine::Image>()
        ->SetSprite("c");
    engine::RectTransform* hidden = MakeRect("hidden", bottom, {0, 0}, {20, 20});
    hidden->gameObject().AddComponent<engine::Image>()->SetSprite("h");
    hidden->gameObject().SetActive(false);
    engine::RectTransform* off = MakeRect("off", bottom, {0, 0}, {20, 20});
    // Disabled without a sprite: were it drawn, an extra plain "rect" line would appear.
    off->gameObject().AddComponent<engine::Image>()->SetEnabled(false);

    Draw();
    // The parent comes before its child and so lies beneath it; the hidden and the disabled image
    // leave no line.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"rect 490,910 100x100", "sprite c 530,950 20x20",
                                                    "sprite t 535,955 10x10"}));
}

TEST_F(UiRendererTest, FillAmountCutsTheImageFromTheLeft) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::RectTransform* bar = MakeRect("bar", canvas, {0, 0}, {400, 40});  // x 340..740
    auto* image = bar->gameObject().AddComponent<engine::Image>();
    image->SetSprite("bar");
    struct Case {
        float fill;
        std::vector<std::string> lines;
    };
    // A quarter of 400 is 100, cut from the left edge at 340. Values outside 0 to 1 are clamped,
    // so -3 acts as 0 and 7 as 1, and an empty image is not sent at all.
    const Case cases[] = {{1, {"sprite bar 340,940 400x40"}},
                          {0.25f, {"sprite bar 340,940 100x40"}},
                          {0, {}},
                          {-3, {}},
                          {7, {"sprite bar 340,940 400x40"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        image->SetFillAmount(c.fill);
        Draw();
        EXPECT_EQ(sink.lines, c.lines);
        // Empty fills record no sprite, so there is nothing to index.
        if (!sink.sprites.empty()) {
            EXPECT_FLOAT_EQ(sink.sprites[0].fillAmount, engine::Clamp01(c.fill));
        }
    }

    // Mirrored, the kept part is the sprite's left, which now sits on the right.
    bar->gameObject().SetLocalScale({-1, 1, 1});
    image->SetFillAmount(0.25f);
    Draw();
    // The bar still spans 340 to 740; its kept 100 now end at the right edge, so they start at
    // 640.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"sprite bar 640,940 100x40"}));
    EXPECT_TRUE(sink.sprites[0].flipX);
}

TEST_F(UiRendererTest, TextsAreAlignedInTheirRectAndColourDoesNotRenderAgain) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::RectTransform* box = MakeRect("label", canvas, {0, 0}, {400, 200});  // 340,860 .. 740,1060
    auto* text = box->gameObject().AddComponent<engine::Text>();
    text->SetText("abcd");  // the fake renders 64 x 32 at size 32
    struct Case {
        engine::HorizontalAlign h;
        engine::VerticalAlign v;
        const char* line;
    };
    // The 64 x 32 box moves inside the 400 x 200 rectangle: centred it starts at 540 - 32 and 960
    // - 16, right and bottom at 740 - 64 and 1060 - 32. The 1 is the id of the first slot.
    const Case cases[] = {
        {engine::HorizontalAlign::Left, engine::VerticalAlign::Top, "text 1 340,860 64x32"},
        {engine::HorizontalAlign::Center, engine::VerticalAlign::Middle, "text 1 508,944 64x32"},
        {engine::HorizontalAlign::Right, engine::VerticalAlign::Bottom, "text 1 676,1028 64x32"}};
    for (const Case& c : cases) {
        text->SetAlignment(c.h, c.v);
        Draw();
        EXPECT_EQ(sink.lines, (std::vector<std::string>{c.line}));
    }
    EXPECT_EQ(rasteriser.calls.size(), 3u) << "the horizontal alignment also aligns the lines";
    // The wrap width is the width of the rectangle.
    EXPECT_EQ(rasteriser.calls.back().wrapWidth, 400);

    text->SetColor({1, 0, 0, 0.5f});
    text->SetVerticalAlign(engine::VerticalAlign::Top);
    box->gameObject().SetLocalPosition({10, 0, 0});
    // Doubles the size on screen but not the wrap width, so the key stays the same.
    box->gameObject().SetLocalScale({2, 2, 1});
    Draw();
    EXPECT_EQ(rasteriser.calls.size(), 3u)
        << "colour, placement, scale and vertical alignment need no rendering";
}

TEST_F(UiRendererTest, AnUnchangedTextIsNeverRenderedAgain) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::RectTransform* box = MakeRect("label", canvas, {0, 0}, {400, 100});
    auto* text = box->gameObject().AddComponent<engine::Text>();
    // A reference to the engine's own cache, so its count follows the draws.
    const engine::TextCache& cache = engine.ui().texts();
    text->SetText("Meter 12");
    for (int i = 0; i < 5; ++i) Draw();
    EXPECT_EQ(cache.renderCount(), 1u);

    text->SetText("Meter 12");  // same string
    Draw();
    EXPECT_EQ(cache.renderCount(), 1u);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on one text, and each gives a key not seen before; one returning to an
    // earlier key could be served from a kept rendering and would not count.
    const Change changes[] = {
        {"string", [&] { text->SetText("Meter 13"); }},
        {"size", [&] { text->SetFontSize(40); }},
        {"face", [&] { text->SetLanguage(engine::TextLanguage::Korean); }},
        {"wrap width",
         [&] {
             box->SetSizeDelta({300, 100});
         }},
        {"wrap off", [&] { text->SetWrap(false); }},
    };
    uint64_t expected = 1;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        Draw();
        // The second draw shows that the change cost one rendering and not one per frame.
        Draw();
        EXPECT_EQ(cache.renderCount(), ++expected);
    }
    // A language sharing the face (English uses the Japanese face) keeps the rendering.
    text->SetLanguage(engine::TextLanguage::Japanese);
    Draw();
    text->SetLanguage(engine::TextLanguage::English);
    Draw();
    // The one extra comes from leaving the Korean face for the Japanese one; the switch to English
    // afterwards adds none.
    EXPECT_EQ(cache.renderCount(), expected + 1);
}

TEST_F(UiRendererTest, AGoneTextIsReportedToTheSinkOnce) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::RectTransform* box = MakeRect("label", canvas, {0, 0}, {400, 100});
    box->gameObject().AddComponent<engine::Text>()->SetText("bye");
    Draw();
    ASSERT_EQ(sink.lines.size(), 1u);
    engine.Destroy(&box->gameObject());
    Step();
    Draw();
    // A second draw after the release must not report the id again.
    Draw();
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(sink.releasedTexts, (std::vector<uint32_t>{1}));
}

// A label warmed for later and never shown still holds its place: it goes with the label.
TEST_F(UiRendererTest, ATextWarmedWhileHiddenGivesUpItsPlaceWithItsObject) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::RectTransform* box = MakeRect("hidden", canvas, {0, 0}, {400, 100});
    box->gameObject().SetActive(false);
    box->gameObject().AddComponent<engine::Text>()->Warm("later", engine::TextLanguage::English);
    // The text is inactive and sends no line, yet this draw renders what was warmed.
    Draw();
    engine::TextCache& cache = engine.ui().texts();
    ASSERT_NE(cache.WarmedAt(0), nullptr);
    engine.Destroy(&box->gameObject());
    Step();
    Draw();
    // The sink is told of the release even though it never drew this id.
    EXPECT_EQ(sink.releasedTexts, (std::vector<uint32_t>{1}));
    EXPECT_EQ(cache.WarmedAt(0), nullptr);
    EXPECT_EQ(cache.Acquire(), 1u) << "the place is free for the next text";
}

TEST(TextStyle, KoreanTextsUseTheKoreanFaceAndTheOthersTheJapaneseOne) {
    EXPECT_EQ(engine::FaceForLanguage(engine::TextLanguage::Korean), engine::FontFace::Korean);
    EXPECT_EQ(engine::FaceForLanguage(engine::TextLanguage::Japanese), engine::FontFace::Japanese);
    // English has no face of its own, so switching between English and Japanese leaves a text's
    // key unchanged.
    EXPECT_EQ(engine::FaceForLanguage(engine::TextLanguage::English), engine::FontFace::Japanese);
}
