// The UI drawn through the headless renderer, checked on the captured pixels.

#include "engine/ui_render_sink.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/renderer.h"
#include "engine/sprite_render_system.h"
#include "ui/ui_fixture.h"

namespace {

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kGrey{51, 51, 51, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
// 0.2 * 255 = 51, so the clear colour reads back as kGrey. A grey pixel in these tests means that
// the UI drew nothing there.
constexpr engine::Color kClear{0.2f, 0.2f, 0.2f, 1};

::testing::AssertionResult PixelIs(const engine::Bitmap& image, int x, int y, Rgba want) {
    const Rgba got = image.PixelAt(x, y);
    for (int i = 0; i < 4; ++i) {
        // Each channel may be off by 2 to allow for rounding in the renderer. The bytes are
        // promoted to int before the subtraction, so a negative difference does not wrap.
        if (std::abs(got[i] - want[i]) > 2) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is " << int(got[0]) << "," << int(got[1]) << ","
                   << int(got[2]) << "," << int(got[3]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Draws real frames without a window: the tests build canvases in the engine, Frame() passes them
// through the sink to the headless renderer, and the result is read back as a bitmap. Text goes
// through the fake rasteriser, which makes its size and colour predictable.
class UiRenderSinkTest : public UiFixture {
protected:
    void SetUp() override {
        engine::RendererConfig config;
        config.mode = engine::RenderMode::Headless;
        // A failed assertion in SetUp keeps the test body from running, so no test draws with a
        // renderer that did not start or an atlas that did not load.
        ASSERT_TRUE(renderer.Init(config)) << renderer.LastError();
        // "halves" is red on its left half and blue on its right.
        ASSERT_TRUE(renderer.LoadAtlas(std::string(VF_TEST_FIXTURES) + "/render/tiny_atlas.json").IsValid());
        engine.ui().texts().SetRasteriser(&rasteriser);
    }
    // The UI holds a pointer to the fixture's rasteriser. That member is destroyed before the
    // engine in the base class, so the pointer is cleared here while both still exist.
    void TearDown() override { engine.ui().texts().SetRasteriser(nullptr); }

    // One frame of the UI alone, read back.
    engine::Bitmap Frame() {
        // The sink has to submit between BeginFrame and EndFrame, and the capture comes after
        // EndFrame so that it sees the finished frame. Each call clears to kClear first, so
        // nothing is left over from an earlier case.
        renderer.BeginFrame(kClear);
        sink.Draw(engine.ui(), 0, engine::SpriteRenderSystem::kOverlaySortSpan);
        renderer.EndFrame();
        return renderer.CaptureFrame();
    }
    engine::Image* MakeImage(const char* name, engine::GameObject* canvas, engine::Vec2 pos,
                             engine::Vec2 size, const char* sprite) {
        auto* image = MakeRect(name, canvas, pos, size)->gameObject().AddComponent<engine::Image>();
        // With a null sprite the image keeps no sprite and is drawn as a plain rectangle in its
        // colour.
        if (sprite) image->SetSprite(sprite);
        return image;
    }

    FakeRasteriser rasteriser;
    // The order of these two members matters: the sink is constructed with the renderer, so the
    // renderer must be built before it and destroyed after it.
    engine::Renderer renderer;
    engine::UiRenderSink sink{renderer};
};

}  // namespace

TEST_F(UiRenderSinkTest, FillAmountDrawsTheLeftPartOfTheSpriteIntoTheLeftPartOfTheRect) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::Image* bar = MakeImage("bar", canvas, {0, 0}, {400, 200}, "halves");  // x 340..740, y 860..1060
    struct Case {
        const char* what;
        float fill;
        bool mirrored;
        Rgba firstQuarter, secondQuarter, thirdQuarter, lastQuarter;
    };
    // Fill cuts the sprite as well as the rect. At 0.5 the second quarter stays red; squeezing the
    // whole sprite into the left half would put blue there. At 0.25 just x 340..440 is drawn.
    const Case cases[] = {
        {"whole", 1, false, kRed, kRed, kBlue, kBlue},
        {"half: only the red half of the sprite, stretched over half the rect", 0.5f, false, kRed, kRed,
         kGrey, kGrey},
        {"a quarter", 0.25f, false, kRed, kGrey, kGrey, kGrey},
        {"half, mirrored: the kept part sits at the right", 0.5f, true, kGrey, kGrey, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->SetFillAmount(c.fill);
        // The scale is set in every case, so the mirrored one cannot affect a later one. It flips
        // about the centre at x 540, which moves the kept part from 340..540 to 540..740.
        bar->gameObject().SetLocalScale({c.mirrored ? -1.0f : 1.0f, 1, 1});
        const engine::Bitmap image = Frame();
        ASSERT_TRUE(image.IsValid());
        // The four probes sit in the middle of the rect's 100 px quarters, well away from the
        // edges where colours meet.
        EXPECT_TRUE(PixelIs(image, 390, 960, c.firstQuarter));
        EXPECT_TRUE(PixelIs(image, 490, 960, c.secondQuarter));
        EXPECT_TRUE(PixelIs(image, 590, 960, c.thirdQuarter));
        EXPECT_TRUE(PixelIs(image, 690, 960, c.lastQuarter));
        EXPECT_TRUE(PixelIs(image, 540, 850, kGrey)) << "nothing above the rect";
    }
}

TEST_F(UiRenderSinkTest, PreservedAspectFitsTheSpriteInsideTheRect) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    // "halves" is drawn 200 x 100; a 400 x 400 rect fits it as 400 x 200 in the middle.
    engine::Image* image = MakeImage("pic", canvas, {0, 0}, {400, 400}, "halves");  // y 760..1160
    image->SetPreserveAspect(true);
    const engine::Bitmap frame = Frame();
    // The fitted sprite covers y 860..1060. The probes at y 800 and 1120 lie inside the rect but
    // outside the sprite, so they must show the background.
    EXPECT_TRUE(PixelIs(frame, 440, 800, kGrey));
    EXPECT_TRUE(PixelIs(frame, 440, 960, kRed));
    EXPECT_TRUE(PixelIs(frame, 640, 960, kBlue));
    EXPECT_TRUE(PixelIs(frame, 640, 1120, kGrey));
}

// "framed" is 6 x 6 texels drawn 120 x 120: 2-texel (40 px) corners red, green, blue and yellow
// (TL, TR, BL, BR), white edges and a black centre.
TEST_F(UiRenderSinkTest, ASlicedImageKeepsItsCornersAtDesignSize) {
    ASSERT_TRUE(renderer.LoadAtlas(std::string(VF_TEST_FIXTURES) + "/render/slice_atlas.json").IsValid());
    engine::GameObject* canvas = MakeCanvas("c", 0);
    struct Probe {
        int dx, dy;  // from the rect's top-left corner
        Rgba want;
    };
    struct Case {
        const char* what;
        engine::Vec2 size;
        std::array<Probe, 8> probes;
    };
    // A 600 x 600 rect; stretched, its corners would be 200 px across.
    const Case cases[] = {
        {"large: corners 40 px, edges and centre stretched",
         {600, 600},
         {{{10, 10, kRed},
           {30, 30, kRed},
           {80, 10, kWhite},
           {10, 80, kWhite},
           {570, 570, kYellow},
           {590, 10, kGreen},
           {10, 590, kBlue},
           {300, 300, kBlack}}}},
        {"smaller than its corners: they shrink in proportion and meet",
         {40, 40},
         {{{5, 5, kRed},
           {35, 5, kGreen},
           {5, 35, kBlue},
           {35, 35, kYellow},
           {15, 15, kRed},
           {25, 15, kGreen},
           {15, 25, kBlue},
           {25, 25, kYellow}}}},
    };
    engine::Image* image = MakeImage("frame", canvas, {0, 0}, {600, 600}, "framed");
    image->SetSliceBorder(40, 40, 40, 40);
    auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rect->SetSizeDelta(c.size);
        const engine::Bitmap frame = Frame();
        ASSERT_TRUE(frame.IsValid());
        // The rect is centred on (540, 960), so its top-left corner is (240, 660) for the 600 px
        // case and (520, 940) for the 40 px one.
        const int left = 540 - static_cast<int>(c.size.x) / 2;
        const int top = 960 - static_cast<int>(c.size.y) / 2;
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(PixelIs(frame, left + p.dx, top + p.dy, p.want)) << p.dx << "," << p.dy;
        }
        EXPECT_TRUE(PixelIs(frame, left - 5, top + 10, kGrey)) << "nothing left of the rect";
    }
}

TEST_F(UiRenderSinkTest, CanvasesStackBySortingOrderAboveTheWorld) {
    // Made in the opposite order to their sorting order.
    engine::GameObject* top = MakeCanvas("top", 5);
    engine::GameObject* bottom = MakeCanvas("bottom", 1);
    MakeImage("red", top, {0, 0}, {200, 200}, nullptr)->SetColor({1, 0, 0, 1});          // 440..640
    MakeImage("blue", bottom, {-100, 0}, {200, 200}, nullptr)->SetColor({0, 0, 1, 1});   // 340..540
    MakeImage("green", bottom, {-150, 0}, {100, 100}, nullptr)->SetColor({0, 1, 0, 1});  // 340..440, later

    // Frame() is not used here because the world rectangle has to go into the same frame as the
    // UI.
    renderer.BeginFrame(kClear);
    sink.Draw(engine.ui(), engine::SpriteRenderSystem::OverlaySortBase(0),
              engine::SpriteRenderSystem::kOverlaySortSpan);
    // A world sprite with the highest order, submitted after the UI, still lies below it.
    const std::array<engine::Vec2, 4> all = {engine::Vec2{0, 0}, {1080, 0}, {1080, 1920}, {0, 1920}};
    // The rectangle covers the whole screen, so it would hide every canvas if submission order or
    // its own high order could lift it over the overlay keys.
    renderer.DrawRect(all, {1, 1, 1, 1}, engine::SpriteRenderSystem::WorldSortKey(0, 30000));
    renderer.EndFrame();
    const engine::Bitmap image = renderer.CaptureFrame();

    EXPECT_TRUE(PixelIs(image, 500, 960, kRed)) << "the higher canvas is on top where they overlap";
    EXPECT_TRUE(PixelIs(image, 460, 960, kRed));
    EXPECT_TRUE(PixelIs(image, 400, 960, kGreen)) << "within a canvas, later draws are on top";
    // Green spans y 910..1010 and blue y 860..1060, so at y 1040 blue shows below green.
    EXPECT_TRUE(PixelIs(image, 400, 1040, kBlue));
    EXPECT_TRUE(PixelIs(image, 600, 960, kRed));
    // White here proves that the world rectangle was drawn; without this check the test would also
    // pass if it had been dropped.
    EXPECT_TRUE(PixelIs(image, 100, 100, {255, 255, 255, 255}));
}

TEST_F(UiRenderSinkTest, ATextIsUploadedOncePerRenderingAndTinted) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    auto* text = MakeRect("label", canvas, {0, 0}, {400, 200})->gameObject().AddComponent<engine::Text>();
    text->SetText("abcd");  // the fake renders it as a white 64 x 32 box at the rect's top-left (340, 860)
    text->SetColor({0, 1, 0, 1});

    engine::Bitmap image;
    // Three frames of an unchanged text must cost one upload, not three.
    for (int i = 0; i < 3; ++i) image = Frame();
    EXPECT_EQ(sink.textUploads(), 1u);
    // The box spans x 340..404 and y 860..892, so x 370 falls inside it and x 420 falls outside,
    // although both are inside the 400 px rect.
    EXPECT_TRUE(PixelIs(image, 370, 875, kGreen));
    EXPECT_TRUE(PixelIs(image, 420, 875, kGrey)) << "the texture is the rendering's size";

    text->SetColor({1, 0, 0, 1});  // a tint, no new rendering
    image = Frame();
    EXPECT_EQ(sink.textUploads(), 1u);
    EXPECT_TRUE(PixelIs(image, 370, 875, kRed));

    text->SetText("abcdefgh");  // 128 wide now
    image = Frame();
    // The extra frame would raise the upload count to 3 if the new rendering were sent again each
    // time.
    Frame();
    EXPECT_EQ(sink.textUploads(), 2u);
    EXPECT_EQ(sink.liveTextTextures(), 1u) << "the old texture is replaced in the text's slot";
    EXPECT_TRUE(PixelIs(image, 420, 875, kRed));

    text->SetText("abcd");  // back to the first rendering: its texture was put aside
    image = Frame();
    // The count stays at 2 because the first texture was kept for reuse. A texture put aside like
    // this is not counted as live, so the live count stays at 1.
    EXPECT_EQ(sink.textUploads(), 2u);
    EXPECT_EQ(sink.liveTextTextures(), 1u);
    EXPECT_TRUE(PixelIs(image, 370, 875, kRed));
    EXPECT_TRUE(PixelIs(image, 420, 875, kGrey)) << "64 wide again";
}

TEST_F(UiRenderSinkTest, AReleasedTextLosesItsTexture) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    engine::GameObject* label = &MakeRect("label", canvas, {0, 0}, {400, 200})->gameObject();
    label->AddComponent<engine::Text>()->SetText("gone soon");
    auto* kept = MakeRect("kept", canvas, {0, 300}, {400, 200})->gameObject().AddComponent<engine::Text>();
    kept->SetText("stays");
    Frame();
    ASSERT_EQ(sink.liveTextTextures(), 2u);
    const engine::TextureId gone = sink.TextTextureOf(1);  // the first text drawn takes the first id
    ASSERT_TRUE(gone.IsValid());
    int w = 0;
    int h = 0;
    // The size query succeeds while the texture exists, which gives the failing query after the
    // destruction its meaning.
    ASSERT_TRUE(renderer.TextureSize(gone, w, h));

    engine.Destroy(label);
    Step();
    Frame();
    EXPECT_EQ(sink.liveTextTextures(), 1u);
    EXPECT_FALSE(sink.TextTextureOf(1).IsValid());
    EXPECT_FALSE(renderer.TextureSize(gone, w, h)) << "the renderer's texture is destroyed";
    EXPECT_EQ(sink.textUploads(), 2u) << "the text that stays is not uploaded again";
}

TEST_F(UiRenderSinkTest, AWarmedTextIsDrawnFromTheTextureMadeAhead) {
    engine::GameObject* canvas = MakeCanvas("c", 0);
    auto* first = MakeRect("first", canvas, {0, 0}, {400, 200})->gameObject().AddComponent<engine::Text>();
    // Both texts share one rect, so their boxes cover the same pixels and one pair of probes
    // serves for both.
    auto* second = MakeRect("second", canvas, {0, 0}, {400, 200})->gameObject().AddComponent<engine::Text>();
    first->gameObject().SetActive(false);
    second->gameObject().SetActive(false);
    first->Warm("+5", engine::TextLanguage::Japanese);  // a 32 x 32 box at the rect's top-left (340, 860)
    Frame();
    EXPECT_EQ(sink.textUploads(), 1u) << "made before it is shown";
    // The texture exists but belongs to no text's slot yet, as neither text is active.
    EXPECT_EQ(sink.liveTextTextures(), 0u);

    // Taken after the warming, so any rendering caused by showing the texts would change it.
    const uint64_t renders = engine.ui().texts().renderCount();
    for (engine::Text* text : {first, second}) {
        text->SetText("+5");
        text->SetColor({0, 1, 0, 1});
        text->gameObject().SetActive(true);
    }
    engine::Bitmap image = Frame();
    EXPECT_EQ(engine.ui().texts().renderCount(), renders);
    EXPECT_EQ(sink.textUploads(), 1u) << "both texts draw the texture made ahead";
    EXPECT_EQ(sink.liveTextTextures(), 2u);
    // The second text never called Warm itself; it finds the shared texture because it shows the
    // same string.
    EXPECT_EQ(sink.TextTextureOf(1), sink.TextTextureOf(2));
    EXPECT_TRUE(PixelIs(image, 350, 875, kGreen));
    EXPECT_TRUE(PixelIs(image, 380, 875, kGrey));

    second->SetText("abcdefgh");
    Frame();
    second->SetText("+5");
    image = Frame();
    EXPECT_EQ(sink.textUploads(), 2u) << "only the other string is uploaded";
    EXPECT_TRUE(PixelIs(image, 350, 875, kGreen));
    // The other string's box reached x 468, so grey at x 380 shows that the second text has gone
    // back to the 32 px texture.
    EXPECT_TRUE(PixelIs(image, 380, 875, kGrey));

    // The text that warmed it goes, and the warmed texture with it; the other renders its own.
    const engine::TextureId warmed = sink.TextTextureOf(2);
    engine.Destroy(&first->gameObject());
    Step();
    image = Frame();
    int w = 0;
    int h = 0;
    EXPECT_FALSE(renderer.TextureSize(warmed, w, h)) << "the warmed texture is destroyed";
    EXPECT_EQ(sink.textUploads(), 3u);
    EXPECT_EQ(sink.liveTextTextures(), 1u);
    EXPECT_TRUE(PixelIs(image, 350, 875, kGreen));
}
