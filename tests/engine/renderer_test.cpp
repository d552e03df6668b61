#include "engine/renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pixel_file.h"

namespace engine {
namespace {

using Rgba = std::array<uint8_t, 4>;
using Corners = std::array<Vec2, 4>;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kGrey{51, 51, 51, 255};
constexpr Color kClear{0.2f, 0.2f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};

const std::string kFixtures = std::string(VF_TEST_FIXTURES) + "/render/";

Corners Box(float left, float top, float right, float bottom) {
    return {Vec2{left, top}, Vec2{right, top}, Vec2{right, bottom}, Vec2{left, bottom}};
}

::testing::AssertionResult PixelIs(const Bitmap& image, int x, int y, Rgba want, int tolerance = 2) {
    const Rgba got = image.PixelAt(x, y);
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is " << int(got[0]) << "," << int(got[1]) << ","
                   << int(got[2]) << "," << int(got[3]) << " not " << int(want[0]) << "," << int(want[1])
                   << "," << int(want[2]) << "," << int(want[3]);
        }
    }
    return ::testing::AssertionSuccess();
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        RendererConfig config;
        config.mode = RenderMode::Headless;
        ASSERT_TRUE(renderer.Init(config)) << renderer.LastError();
        ASSERT_TRUE(renderer.LoadAtlas(kFixtures + "tiny_atlas.json").IsValid()) << renderer.LastError();
    }

    const SpriteFrame& Sprite(std::string_view name) {
        const SpriteFrame* frame = renderer.FindSprite(name);
        EXPECT_NE(frame, nullptr) << name;
        static const SpriteFrame none;
        return frame != nullptr ? *frame : none;
    }

    // The frame as a PNG on disk, read back.
    Bitmap SavedFrame() {
        // Named after the process, so that test processes running side by side never share it.
        const std::string path =
            ::testing::TempDir() + "vf_renderer_test_frame_" + std::to_string(getpid()) + ".png";
        EXPECT_TRUE(renderer.SaveScreenshot(path)) << renderer.LastError();
        Bitmap image = Renderer::LoadPng(path);
        std::filesystem::remove(path);
        return image;
    }

    Renderer renderer;
};

TEST_F(RendererTest, HeadlessRunsOnTheSoftwareRenderer) {
    EXPECT_TRUE(renderer.IsReady());
    EXPECT_TRUE(renderer.IsHeadless());
    EXPECT_EQ(renderer.Kind(), RendererKind::Software);
    EXPECT_EQ(renderer.DriverName(), "software");
    EXPECT_EQ(renderer.DesignWidth(), 1080);
    EXPECT_EQ(renderer.DesignHeight(), 1920);
}

TEST_F(RendererTest, AtlasFramesAreFoundByName) {
    const SpriteFrame* halves = renderer.FindSprite("halves");
    ASSERT_NE(halves, nullptr);
    EXPECT_TRUE(halves->texture.IsValid());
    EXPECT_EQ(halves->source.w, 4);
    EXPECT_EQ(halves->source.h, 2);
    EXPECT_FLOAT_EQ(halves->pivot.y, 0.0f);
    EXPECT_FLOAT_EQ(halves->drawSize.x, 200.0f);
    const SpriteFrame* rows = renderer.FindSprite("rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->source.y, 2);
    EXPECT_EQ(rows->texture, halves->texture);
    EXPECT_EQ(renderer.FindSprite("no such frame"), nullptr);
    EXPECT_EQ(renderer.FindSprite(""), nullptr);
    // Loading again is harmless and keeps the frames where they were.
    EXPECT_EQ(renderer.LoadAtlas(kFixtures + "tiny_atlas.json").index, 0);
    EXPECT_EQ(renderer.FindSprite("halves"), halves);
}

TEST_F(RendererTest, SpritesOfMadeTexturesAreNamedAndReplacedInPlaceButAtlasNamesAreKept) {
    Bitmap image;
    image.width = 6;
    image.height = 4;
    image.rgba.assign(6 * 4 * 4, 255);
    const TextureId first = renderer.CreateTexture(image);
    const TextureId second = renderer.CreateTexture(image);
    ASSERT_TRUE(first.IsValid());

    ASSERT_TRUE(renderer.SetSprite("picture", {first, {0, 1, 6, 2}, {.5f, .5f}, {6, 2}}));
    const SpriteFrame* shown = renderer.FindSprite("picture");
    ASSERT_NE(shown, nullptr);
    // Replaced in place: whoever holds the frame sees the new one.
    ASSERT_TRUE(renderer.SetSprite("picture", {second, {1, 0, 4, 4}, {.5f, .5f}, {4, 4}}));
    EXPECT_EQ(renderer.FindSprite("picture"), shown);
    EXPECT_EQ(shown->texture, second);
    EXPECT_EQ(shown->source.w, 4);

    const SpriteFrame* halves = renderer.FindSprite("halves");
    const SpriteFrame before = *halves;
    EXPECT_FALSE(renderer.SetSprite("halves", {first, {0, 0, 6, 4}, {.5f, .5f}, {6, 4}}));
    EXPECT_EQ(halves->texture, before.texture);
    EXPECT_EQ(halves->source.w, before.source.w);

    renderer.DestroyTexture(first);
    EXPECT_FALSE(renderer.SetSprite("gone", {first, {0, 0, 6, 4}, {.5f, .5f}, {6, 4}}));
    EXPECT_FALSE(renderer.SetSprite("", {second, {0, 0, 6, 4}, {.5f, .5f}, {6, 4}}));
    EXPECT_EQ(renderer.FindSprite("gone"), nullptr);
}

// "halves" is red on its left half and blue on its right; "rows" is green on top and yellow below.
struct QuadCase {
    const char* name;
    const char* sprite;
    Corners corners;
    bool flipX, flipY;
    Vec2 firstAt;
    Rgba first;
    Vec2 secondAt;
    Rgba second;
};

TEST_F(RendererTest, QuadsLandWhereTheirCornersAndFlipsSay) {
    // 90 degrees clockwise about (200, 150): the picture's left edge ends up on top.
    const Corners rotated = {Vec2{250, 50}, Vec2{250, 250}, Vec2{150, 250}, Vec2{150, 50}};
    const QuadCase cases[] = {
        {"plain", "halves", Box(100, 100, 300, 200), false, false, {150, 150}, kRed, {250, 150}, kBlue},
        {"flipX", "halves", Box(100, 100, 300, 200), true, false, {150, 150}, kBlue, {250, 150}, kRed},
        {"mirrored corners",
         "halves",
         Box(300, 100, 100, 200),
         false,
         false,
         {150, 150},
         kBlue,
         {250, 150},
         kRed},
        {"mirrored corners and flipX",
         "halves",
         Box(300, 100, 100, 200),
         true,
         false,
         {150, 150},
         kRed,
         {250, 150},
         kBlue},
        {"rotated", "halves", rotated, false, false, {200, 100}, kRed, {200, 200}, kBlue},
        {"stretched wide and flat",
         "halves",
         Box(100, 1000, 900, 1040),
         false,
         false,
         {300, 1020},
         kRed,
         {700, 1020},
         kBlue},
        {"rows plain",
         "rows",
         Box(500, 500, 700, 700),
         false,
         false,
         {600, 550},
         kGreen,
         {600, 650},
         kYellow},
        {"rows flipY", "rows", Box(500, 500, 700, 700), false, true, {600, 550}, kYellow, {600, 650}, kGreen},
        {"rows upside down by corners",
         "rows",
         Box(500, 700, 700, 500),
         false,
         false,
         {600, 550},
         kYellow,
         {600, 650},
         kGreen},
        {"rows upside down by corners and flipY",
         "rows",
         Box(500, 700, 700, 500),
         false,
         true,
         {600, 550},
         kGreen,
         {600, 650},
         kYellow},
        {"rows turned half round",
         "rows",
         Box(700, 700, 500, 500),
         false,
         false,
         {600, 550},
         kYellow,
         {600, 650},
         kGreen},
        {"halves turned half round",
         "halves",
         Box(300, 200, 100, 100),
         false,
         false,
         {150, 150},
         kBlue,
         {250, 150},
         kRed},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.BeginFrame(kClear);
        renderer.DrawQuad(Sprite(c.sprite), c.corners, kWhite, c.flipX, c.flipY, 0);
        renderer.EndFrame();
        const Bitmap image = SavedFrame();
        ASSERT_EQ(image.width, 1080);
        ASSERT_EQ(image.height, 1920);
        EXPECT_TRUE(PixelIs(image, int(c.firstAt.x), int(c.firstAt.y), c.first));
        EXPECT_TRUE(PixelIs(image, int(c.secondAt.x), int(c.secondAt.y), c.second));
        EXPECT_TRUE(PixelIs(image, 20, 20, kGrey));
        EXPECT_TRUE(PixelIs(image, 1060, 1900, kGrey));
    }
}

TEST_F(RendererTest, ColourTintsAndAlphaBlendsOverWhatIsBelow) {
    renderer.BeginFrame({0, 0, 1, 1});
    renderer.DrawQuad(Sprite("white"), Box(0, 0, 100, 100), {1, 0.5f, 0, 1}, false, false, 0);
    renderer.DrawQuad(Sprite("white"), Box(200, 0, 300, 100), {1, 0, 0, 0.5f}, false, false, 0);
    renderer.DrawRect(Box(400, 0, 500, 100), {0, 1, 0, 1}, 0);
    renderer.DrawRect(Box(600, 0, 700, 100), {1, 1, 1, 0}, 0);
    renderer.EndFrame();
    const Bitmap image = renderer.CaptureFrame();
    EXPECT_TRUE(PixelIs(image, 50, 50, {255, 128, 0, 255}));
    EXPECT_TRUE(PixelIs(image, 250, 50, {128, 0, 127, 255}));
    EXPECT_TRUE(PixelIs(image, 450, 50, kGreen));
    EXPECT_TRUE(PixelIs(image, 650, 50, kBlue));
}

// The headless screenshot is written from the frame itself: the file holds the frame, and the frame
// is left as it was for whatever reads it next.
TEST_F(RendererTest, AHeadlessScreenshotHoldsTheFrameAndLeavesItAsItWas) {
    renderer.BeginFrame(kClear);
    renderer.DrawQuad(Sprite("white"), Box(0, 0, 100, 100), {1, 0.5f, 0, 0.5f}, false, false, 0);
    renderer.DrawRect(Box(200, 0, 300, 100), {0, 0, 1, 1}, 0);
    renderer.EndFrame();
    const Bitmap before = renderer.CaptureFrame();
    const Bitmap saved = SavedFrame();
    ASSERT_TRUE(saved.IsValid());
    EXPECT_EQ(saved.rgba, before.rgba);
    EXPECT_TRUE(PixelIs(saved, 250, 50, kBlue));
    EXPECT_EQ(renderer.CaptureFrame().rgba, before.rgba);
}

// The software renderer prepares pictures it draws scaled, tinted or mirrored in frames running;
// a prepared picture must look like the one drawn before it was prepared, faded or not.
TEST_F(RendererTest, ScaledTintedAndMirroredQuadsLookTheSameOnceTheyArePrepared) {
    const auto drawFrame = [this] {
        renderer.BeginFrame(kClear);
        renderer.DrawQuad(Sprite("halves"), Box(0, 0, 300, 300), {1, 0.5f, 1, 1}, true, false, 0);
        renderer.DrawQuad(Sprite("rows"), Box(400, 0, 700, 500), {0.5f, 1, 1, 0.5f}, false, true, 0);
        renderer.DrawQuad(Sprite("rows"), Box(800, 1700, 1300, 2100), kWhite, false, false, 0);
        renderer.EndFrame();
        return renderer.CaptureFrame();
    };
    const Bitmap first = drawFrame();
    drawFrame();
    const Bitmap prepared = drawFrame();
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(prepared.IsValid());
    int differing = 0;
    for (int y = 0; y < first.height; y += 3) {
        for (int x = 0; x < first.width; x += 3) {
            const Rgba a = first.PixelAt(x, y);
            const Rgba b = prepared.PixelAt(x, y);
            for (int i = 0; i < 4; ++i) differing += std::abs(a[i] - b[i]) > 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(RendererTest, SortKeyDecidesOverlapAndTiesKeepSubmissionOrder) {
    renderer.BeginFrame(kClear);
    renderer.DrawRect(Box(0, 0, 200, 200), {1, 0, 0, 1}, 5);
    renderer.DrawRect(Box(100, 0, 300, 200), {0, 0, 1, 1}, 1);  // later, but lower: underneath
    renderer.DrawRect(Box(0, 300, 200, 500), {1, 0, 0, 1}, -3);
    renderer.DrawRect(Box(100, 300, 300, 500), {0, 1, 0, 1}, -3);  // same key, later: on top
    renderer.EndFrame();
    const Bitmap image = renderer.CaptureFrame();
    EXPECT_TRUE(PixelIs(image, 150, 100, kRed));
    EXPECT_TRUE(PixelIs(image, 250, 100, kBlue));
    EXPECT_TRUE(PixelIs(image, 150, 400, kGreen));
    EXPECT_TRUE(PixelIs(image, 50, 400, kRed));
}

TEST_F(RendererTest, TexturesInterleavedBySortKeyAllDraw) {
    Bitmap solid;
    solid.width = 2;
    solid.height = 2;
    solid.rgba.assign(16, 0);
    for (int i = 0; i < 4; ++i) solid.rgba[i * 4 + 1] = solid.rgba[i * 4 + 3] = 255;  // green
    const TextureId green = renderer.CreateTexture(solid);
    ASSERT_TRUE(green.IsValid());
    const SpriteFrame greenFrame = renderer.WholeTextureFrame(green);
    renderer.BeginFrame(kClear);
    for (int i = 0; i < 6; ++i) {
        const float left = 100.0f * static_cast<float>(i);
        if (i % 2 == 0) {
            renderer.DrawQuad(Sprite("white"), Box(left, 0, left + 80, 80), {1, 1, 0, 1}, false, false, i);
        } else {
            renderer.DrawQuad(greenFrame, Box(left, 0, left + 80, 80), kWhite, false, false, i);
        }
    }
    renderer.EndFrame();
    const Bitmap image = renderer.CaptureFrame();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(PixelIs(image, 100 * i + 40, 40, i % 2 == 0 ? kYellow : kGreen)) << i;
}

TEST_F(RendererTest, ClipRectLimitsLaterDrawsOnly) {
    renderer.BeginFrame(kClear);
    renderer.SetClipRect({0, 0, 150, 1920});
    renderer.DrawRect(Box(100, 0, 300, 100), {1, 0, 0, 1}, 0);
    renderer.ClearClipRect();
    renderer.DrawRect(Box(100, 200, 300, 300), {0, 0, 1, 1}, 0);
    renderer.EndFrame();
    const Bitmap image = renderer.CaptureFrame();
    EXPECT_TRUE(PixelIs(image, 120, 50, kRed));
    EXPECT_TRUE(PixelIs(image, 200, 50, kGrey));
    EXPECT_TRUE(PixelIs(image, 250, 250, kBlue));
}

TEST_F(RendererTest, RenderTargetReadsBackAndTurnsIntoATexture) {
    const RenderTargetId target = renderer.CreateRenderTarget(100, 50);
    ASSERT_TRUE(target.IsValid());
    // The target views the design rectangle (1000, 1000)-(1200, 1100) at half scale.
    ASSERT_TRUE(renderer.BeginTarget(target, {0, 0, 0, 1}, ViewOfRect({1000, 1000, 200, 100}, 100, 50)));
    renderer.DrawQuad(Sprite("halves"), Box(1000, 1000, 1200, 1100), kWhite, false, false, 0);
    renderer.EndTarget();
    const Bitmap picture = renderer.ReadPixels(target);
    ASSERT_EQ(picture.width, 100);
    ASSERT_EQ(picture.height, 50);
    EXPECT_TRUE(PixelIs(picture, 25, 25, kRed));
    EXPECT_TRUE(PixelIs(picture, 75, 25, kBlue));

    const std::string path =
        ::testing::TempDir() + "vf_renderer_test_target_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(Renderer::SavePng(picture, path));
    const Bitmap reloaded = Renderer::LoadPng(path);
    std::filesystem::remove(path);
    EXPECT_EQ(reloaded.rgba, picture.rgba);

    const TextureId texture = renderer.CreateTexture(picture);
    ASSERT_TRUE(texture.IsValid());
    renderer.BeginFrame(kClear);
    renderer.DrawQuad(renderer.WholeTextureFrame(texture), Box(0, 0, 400, 200), kWhite, true, false, 0);
    // The target itself can be drawn as a sprite too.
    renderer.DrawQuad(renderer.WholeTextureFrame(renderer.TargetTexture(target)), Box(0, 300, 400, 500),
                      kWhite, false, false, 0);
    renderer.EndFrame();
    const Bitmap frame = renderer.CaptureFrame();
    EXPECT_TRUE(PixelIs(frame, 100, 100, kBlue));
    EXPECT_TRUE(PixelIs(frame, 300, 100, kRed));
    EXPECT_TRUE(PixelIs(frame, 100, 400, kRed));
    EXPECT_TRUE(PixelIs(frame, 300, 400, kBlue));
}

TEST_F(RendererTest, TargetPassDoesNotLeakIntoTheFrame) {
    const RenderTargetId target = renderer.CreateRenderTarget(64, 64);
    renderer.BeginFrame(kClear);
    renderer.DrawRect(Box(0, 0, 100, 100), {0, 0, 1, 1}, 0);
    ASSERT_TRUE(renderer.BeginTarget(target, {0, 0, 0, 0}, {}));
    EXPECT_FALSE(renderer.BeginTarget(target, {0, 0, 0, 0}, {}));  // one pass at a time
    renderer.DrawRect(Box(200, 0, 300, 100), {1, 0, 0, 1}, 0);
    renderer.EndTarget();
    renderer.DrawRect(Box(400, 0, 500, 100), {0, 1, 0, 1}, 0);
    renderer.EndFrame();
    const Bitmap frame = renderer.CaptureFrame();
    EXPECT_TRUE(PixelIs(frame, 50, 50, kBlue));
    EXPECT_TRUE(PixelIs(frame, 250, 50, kGrey));
    EXPECT_TRUE(PixelIs(frame, 450, 50, kGreen));
}

TEST_F(RendererTest, MissingAndDamagedFilesAreReportedByName) {
    const struct {
        const char* file;
        bool atlas;
    } cases[] = {
        {"no_such_atlas.json", true},   {"broken_atlas.json", true}, {"missing_image_atlas.json", true},
        {"no_such_picture.png", false}, {"tiny_atlas.json", false},  // not a picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kFixtures + c.file;
        const bool valid =
            c.atlas ? renderer.LoadAtlas(path).IsValid() : renderer.LoadTexture(path).IsValid();
        EXPECT_FALSE(valid);
        EXPECT_NE(renderer.LastError().find(c.file), std::string::npos) << renderer.LastError();
    }
    // Nothing of a rejected atlas is found, and what was loaded before stays.
    EXPECT_EQ(renderer.FindSprite("a"), nullptr);
    EXPECT_NE(renderer.FindSprite("halves"), nullptr);
}

// A headless renderer with the small atlas, for the pictures it bakes as they are drawn.
class RendererBudget : public ::testing::Test {
protected:
    struct Draw {
        const char* sprite;
        Corners box;
        Color tint;
        bool flipX = false;
    };
    void Start(std::size_t variantBudget = RendererConfig{}.variantBudget) {
        RendererConfig config;
        config.mode = RenderMode::Headless;
        config.variantBudget = variantBudget;
        ASSERT_TRUE(renderer.Init(config)) << renderer.LastError();
        ASSERT_TRUE(renderer.LoadAtlas(kFixtures + "tiny_atlas.json").IsValid()) << renderer.LastError();
    }
    Bitmap DrawFrame(const std::vector<Draw>& draws) {
        renderer.BeginFrame(kClear);
        for (const Draw& d : draws)
            renderer.DrawQuad(*renderer.FindSprite(d.sprite), d.box, d.tint, d.flipX, false, 0);
        renderer.EndFrame();
        return renderer.CaptureFrame();
    }
    // Draws the frame four times: every one shows what the first, drawn before anything was baked, showed.
    Bitmap ExpectEveryFrameAsTheFirst(const std::vector<Draw>& draws) {
        const Bitmap first = DrawFrame(draws);
        EXPECT_TRUE(first.IsValid());
        for (int frame = 1; frame < 4; ++frame)
            EXPECT_EQ(DrawFrame(draws).rgba, first.rgba) << "frame " << frame;
        return first;
    }

    Renderer renderer;
};

// Past its budget for prepared pictures the renderer draws from the art: every frame shows the same,
// whichever pictures fitted.
TEST_F(RendererBudget, PicturesBeyondTheBudgetForPreparedOnesLookTheSame) {
    Start(700 * 1024);  // one of the three pictures below
    ExpectEveryFrameAsTheFirst({{"halves", Box(0, 0, 300, 300), {1, 0.5f, 1, 1}, true},
                                {"rows", Box(400, 0, 700, 500), {0.5f, 1, 1, 1}},
                                {"rows", Box(0, 600, 500, 1000), {1, 1, 0.5f, 1}}});
}

// A region of one colour drawn larger and tinted (the middle of a panel) is filled with its tinted
// colour: it holds no baked picture, and looks as it did when drawn from the art.
TEST_F(RendererBudget, ARegionOfOneColourIsFilledInsteadOfBaked) {
    Start();
    const Bitmap first =
        ExpectEveryFrameAsTheFirst({{"white", Box(0, 0, 600, 600), {1, 0.5f, 0.25f, 1}},
                                    {"white", Box(700, 0, 1000, 300), {0.5f, 1, 1, 0.5f}, true},
                                    {"halves", Box(0, 700, 600, 1000), {1, 0.5f, 1, 1}}});
    EXPECT_TRUE(PixelIs(first, 300, 300, {255, 128, 64, 255}));
    EXPECT_EQ(renderer.BakedPictureBytes(), std::size_t{600} * 300 * 4);  // the two-coloured one only
}

// Registered atlases are known by their frames at once; their pictures come and go on request. A
// frame of a freed picture is skipped where it is drawn, with an error naming its atlas.
TEST_F(RendererTest, RegisteredAtlasesLoadAndFreeTheirPicturesOnRequest) {
    const std::string slicePath = kFixtures + "slice_atlas.json";
    const std::vector<AtlasId> ids = renderer.RegisterAtlases(std::vector<std::string>{slicePath});
    ASSERT_EQ(ids.size(), 1u);
    const AtlasId slice = ids[0];
    const AtlasId tiny = renderer.FindAtlas("tiny_atlas");
    ASSERT_TRUE(slice.IsValid()) << renderer.LastError();
    EXPECT_EQ(renderer.FindAtlas("slice_atlas"), slice);
    EXPECT_FALSE(renderer.FindAtlas("no_such_atlas").IsValid());
    const SpriteFrame* framed = renderer.FindSprite("framed");
    const SpriteFrame* white = renderer.FindSprite("white");
    ASSERT_NE(framed, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_FALSE(renderer.IsAtlasLoaded(slice));
    EXPECT_TRUE(renderer.IsAtlasLoaded(tiny));

    const auto draw = [&] {
        renderer.BeginFrame(kClear);
        renderer.DrawQuad(*framed, Box(0, 0, 120, 120), kWhite, false, false, 0);
        renderer.DrawQuad(*white, Box(200, 0, 300, 100), {1, 0, 0, 1}, false, false, 0);
        renderer.EndFrame();
        return renderer.CaptureFrame();
    };
    Bitmap image = draw();
    EXPECT_TRUE(PixelIs(image, 60, 60, kGrey));
    EXPECT_TRUE(PixelIs(image, 250, 50, kRed));
    EXPECT_NE(renderer.LastError().find("slice_atlas.json"), std::string::npos) << renderer.LastError();

    // The other atlas goes as this one comes; what was found before stays where it was.
    ASSERT_TRUE(renderer.KeepOnlyAtlases(std::vector<AtlasId>{slice})) << renderer.LastError();
    EXPECT_TRUE(renderer.IsAtlasLoaded(slice));
    EXPECT_FALSE(renderer.IsAtlasLoaded(tiny));
    EXPECT_EQ(renderer.FindSprite("white"), white);
    image = draw();
    EXPECT_FALSE(PixelIs(image, 60, 60, kGrey));
    EXPECT_TRUE(PixelIs(image, 250, 50, kGrey));
    EXPECT_NE(renderer.LastError().find("tiny_atlas.json"), std::string::npos) << renderer.LastError();

    // A freed atlas keeps its names: a made frame cannot take one over.
    EXPECT_FALSE(renderer.SetSprite("white", renderer.WholeTextureFrame(renderer.CreateTexture(image))));
    ASSERT_TRUE(renderer.KeepOnlyAtlases(renderer.Atlases()));
    image = draw();
    EXPECT_FALSE(PixelIs(image, 60, 60, kGrey));
    EXPECT_TRUE(PixelIs(image, 250, 50, kRed));

    // A picture that is nowhere is refused as the atlas is registered, by the name of the file.
    const std::vector<AtlasId> missing =
        renderer.RegisterAtlases(std::vector<std::string>{kFixtures + "missing_image_atlas.json"});
    EXPECT_FALSE(missing[0].IsValid());
    EXPECT_NE(renderer.LastError().find("missing_image_atlas.json"), std::string::npos);
}

// The pictures a scene needs are read from their pixel files; one that cannot be read (here a file cut
// short) is refused by the name of its atlas, and the others are there all the same.
TEST_F(RendererTest, AtlasesLoadedTogetherEachGetTheirOwnPicture) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vf-atlases-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::array<uint32_t, 4> colours = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    std::vector<std::string> jsons;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::string name = "solid_" + std::to_string(i);
        std::ofstream(dir / (name + ".json"))
            << R"({"image": ")" << name << R"(.png", "width": 64, "height": 64, "frames": {")" << name
            << R"(": {"x": 0, "y": 0, "w": 64, "h": 64}}})";
        const std::vector<uint32_t> pixels(64 * 64, colours[i]);
        const std::string pixelPath = (dir / (name + ".pixels")).string();
        ASSERT_TRUE(pixel_file::Write(pixelPath, 64, 64, pixels.data(), 64 * 4));
        if (i == 2) std::filesystem::resize_file(pixelPath, 12 + 64 * 4 * 10);  // the header and 10 rows
        jsons.push_back((dir / (name + ".json")).string());
    }
    const std::vector<AtlasId> ids = renderer.RegisterAtlases(jsons);
    EXPECT_FALSE(renderer.KeepOnlyAtlases(ids));
    EXPECT_NE(renderer.LastError().find("solid_2.json"), std::string::npos) << renderer.LastError();
    const std::array<Rgba, 4> drawn = {kRed, kGreen, kBlue, Rgba{255, 255, 255, 255}};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(renderer.IsAtlasLoaded(ids[i]), i != 2) << i;
        if (i == 2) continue;
        renderer.BeginFrame(kClear);
        renderer.DrawQuad(Sprite("solid_" + std::to_string(i)), Box(0, 0, 64, 64), kWhite, false, false, 0);
        renderer.EndFrame();
        EXPECT_TRUE(PixelIs(renderer.CaptureFrame(), 32, 32, drawn[i])) << i;
    }
    std::filesystem::remove_all(dir);
}

// A picture smaller than its description says (a pixel file from another build of the art): the
// frames would lie beyond its pixels, so it is refused by the name of its atlas and draws nothing.
TEST_F(RendererTest, APictureSmallerThanItsDescriptionIsRefused) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vf-small-atlas-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "small.json")
        << R"({"image": "small.png", "width": 64, "height": 64, "frames": {"small": {"x": 32, "y": 32, "w": 32, "h": 32}}})";
    const std::vector<uint32_t> pixels(8 * 8, 0xffff0000u);
    ASSERT_TRUE(pixel_file::Write((dir / "small.pixels").string(), 8, 8, pixels.data(), 8 * 4));
    const std::vector<AtlasId> ids =
        renderer.RegisterAtlases(std::vector<std::string>{(dir / "small.json").string()});
    ASSERT_TRUE(ids[0].IsValid()) << renderer.LastError();
    EXPECT_FALSE(renderer.KeepOnlyAtlases(ids));
    EXPECT_FALSE(renderer.IsAtlasLoaded(ids[0]));
    EXPECT_NE(renderer.LastError().find("small.json"), std::string::npos) << renderer.LastError();
    renderer.BeginFrame(kClear);
    renderer.DrawQuad(Sprite("small"), Box(0, 0, 64, 64), kWhite, false, false, 0);
    renderer.EndFrame();
    EXPECT_TRUE(PixelIs(renderer.CaptureFrame(), 32, 32, kGrey));
    std::filesystem::remove_all(dir);
}

TEST_F(RendererTest, DrawsWithDestroyedOrInvalidTexturesAreSkipped) {
    const TextureId texture = renderer.CreateTexture(renderer.ReadPixels(renderer.CreateRenderTarget(4, 4)));
    ASSERT_TRUE(texture.IsValid());
    const SpriteFrame frame = renderer.WholeTextureFrame(texture);
    renderer.BeginFrame(kClear);
    renderer.DrawQuad(frame, Box(0, 0, 100, 100), kWhite, false, false, 0);
    renderer.DestroyTexture(texture);  // between submission and drawing
    renderer.DrawQuad(frame, Box(200, 0, 300, 100), kWhite, false, false, 0);
    renderer.DrawQuad(SpriteFrame{}, Box(400, 0, 500, 100), kWhite, false, false, 0);
    renderer.EndFrame();
    const Bitmap image = renderer.CaptureFrame();
    for (const int x : {50, 250, 450}) EXPECT_TRUE(PixelIs(image, x, 50, kGrey)) << x;
    EXPECT_FALSE(renderer.TargetTexture(RenderTargetId{texture.index}).IsValid());
}

TEST(RendererWindow, FallsBackToSoftwareAndCapturesAtDesignSize) {
    // The dummy video driver has no GPU, as on the CI machine.
    Renderer renderer;
    RendererConfig config;
    config.windowWidth = 540;
    config.windowHeight = 960;
    ASSERT_TRUE(renderer.Init(config)) << renderer.LastError();
    EXPECT_FALSE(renderer.IsHeadless());
    EXPECT_EQ(renderer.Kind(), RendererKind::Software);
    EXPECT_EQ(renderer.DriverName(), "software");

    renderer.BeginFrame(kClear);
    renderer.DrawRect(Box(0, 0, 540, 960), {1, 0, 0, 1}, 0);
    renderer.EndFrame();
    const Bitmap image = renderer.CaptureFrame();
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);
    EXPECT_TRUE(PixelIs(image, 500, 900, kRed));
    EXPECT_TRUE(PixelIs(image, 600, 1000, kGrey));

    const Vec2 centre = renderer.WindowToDesignPoint({270, 480});
    EXPECT_NEAR(centre.x, 540.0f, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f, 0.01f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Quads that share an edge in design space meet on screen at any scale: no pixel between them is
// left uncovered and none is drawn twice, whether the edge falls on a whole pixel or between two.
TEST_F(RendererTest, NeighbouringQuadsMeetAtFractionalScales) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{600, 1000}, std::pair{1000, 1777}}) {
        const RenderTargetId target = renderer.CreateRenderTarget(width, height);
        ASSERT_TRUE(target.IsValid());
        const ViewTransform view = ViewOfRect({0, 0, 1080, 1920}, width, height);
        ASSERT_TRUE(renderer.BeginTarget(target, {0, 0, 0, 1}, view));
        // A strip of cells of uneven widths, half transparent so that an overlap shows brighter.
        float x = 10.3f;
        for (const float cell : {33.7f, 100.5f, 7.25f, 61.1f, 250.0f, 12.9f, 80.45f}) {
            renderer.DrawQuad(Sprite("white"), Box(x, 40.6f, x + cell, 400.2f), {1, 1, 1, 0.5f}, false, false,
                              0);
            renderer.DrawQuad(Sprite("white"), Box(600.6f, x, 900.2f, x + cell), {1, 1, 1, 0.5f}, false,
                              false, 0);
            x += cell;
        }
        renderer.EndTarget();
        const Bitmap picture = renderer.ReadPixels(target);
        const auto pixelX = [&](float design) { return design * view.scaleX + view.offsetX; };
        const auto pixelY = [&](float design) { return design * view.scaleY + view.offsetY; };
        const auto row = static_cast<int>(pixelY(200));
        const auto column = static_cast<int>(pixelX(750));
        const Rgba half = picture.PixelAt(static_cast<int>(pixelX(20)), row);
        EXPECT_GT(half[0], 100) << width << "x" << height;
        for (int i = static_cast<int>(pixelX(10.3f)) + 1; i < static_cast<int>(pixelX(x)) - 1; ++i)
            EXPECT_TRUE(PixelIs(picture, i, row, half, 3)) << "along x at " << width << "x" << height;
        for (int i = static_cast<int>(pixelY(10.3f)) + 1; i < static_cast<int>(pixelY(x)) - 1; ++i)
            EXPECT_TRUE(PixelIs(picture, column, i, half, 3)) << "along y at " << width << "x" << height;
        renderer.DestroyRenderTarget(target);
    }
}

}  // namespace
}  // namespace engine
