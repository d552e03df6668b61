#include "engine/sprite_render_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/sprite_renderer.h"
#include "engine_fixture.h"

namespace engine {
namespace {

using Rgba = std::array<uint8_t, 4>;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kGrey{51, 51, 51, 255};
constexpr Color kClear{0.2f, 0.2f, 0.2f, 1};

const std::string kFixtures = std::string(VF_TEST_FIXTURES) + "/render/";

::testing::AssertionResult PixelIs(const Bitmap& image, Vec2 at, Rgba want) {
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const Rgba got = image.PixelAt(x, y);
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > 2) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is " << int(got[0]) << "," << int(got[1]) << ","
                   << int(got[2]) << "," << int(got[3]) << " not " << int(want[0]) << "," << int(want[1])
                   << "," << int(want[2]) << "," << int(want[3]);
        }
    }
    return ::testing::AssertionSuccess();
}

// A headless renderer with the tiny atlas ("halves": red left half, blue right half, pivot at the
// bottom centre, drawn 200 x 100; "white": 4 x 4 white) and a camera at the origin showing 9.6
// units above and below, so that 1 world unit is 100 design pixels and the origin is at (540, 960).
class SpriteRenderSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        RendererConfig config;
        config.mode = RenderMode::Headless;
        ASSERT_TRUE(renderer.Init(config)) << renderer.LastError();
        ASSERT_TRUE(renderer.LoadAtlas(kFixtures + "tiny_atlas.json").IsValid()) << renderer.LastError();
        system = std::make_unique<SpriteRenderSystem>(engine, renderer);
        cameraObject = engine.CreateObject("Camera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(9.6f);
        camera->SetClearColor(kClear);
    }

    // A sprite under a parent that maps design-sized pixels to world units (1/100).
    SpriteRenderer* AddSprite(const char* sprite, Vec2 parentAt, Vec3 parentScale, Vec2 localAt,
                              GameObject** parentOut = nullptr) {
        GameObject* parent = engine.CreateObject("Parent");
        parent->SetLocalPosition({parentAt.x, parentAt.y, 0});
        parent->SetLocalScale(parentScale);
        GameObject* child = engine.CreateObject("Sprite", parent);
        child->SetLocalPosition({localAt.x, localAt.y, 0});
        auto* renderer_ = child->AddComponent<SpriteRenderer>();
        renderer_->SetSprite(sprite);
        if (parentOut) *parentOut = parent;
        return renderer_;
    }

    SpriteRenderer* AddBox(Vec2 worldAt, Color color, int order) {
        SpriteRenderer* s = AddSprite("white", worldAt, {1, 1, 1}, {});
        s->SetSize({1, 1});
        s->SetColor(color);
        s->SetSortingOrder(order);
        return s;
    }

    Bitmap Frame() {
        Step();
        return renderer.CaptureFrame();
    }

    Renderer renderer;
    std::unique_ptr<SpriteRenderSystem> system;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

struct PlacementCase {
    const char* name;
    Vec3 parentScale;
    float parentRotation;
    bool flipX, flipY;
    std::vector<std::pair<Vec2, Rgba>> pixels;
};

// The parent at (1, 2) scaled to 1/100 puts the child's local (100, -50) at world (2, 1.5), which is
// design (740, 810); "halves" stands on that point, 200 x 100 pixels.
TEST_F(SpriteRenderSystemTest, SpritesLandWhereTheirWorldPlacementSays) {
    const PlacementCase cases[] = {
        {"upright",
         {0.01f, 0.01f, 1},
         0,
         false,
         false,
         {{{690, 760}, kRed},
          {{790, 760}, kBlue},
          {{740, 830}, kGrey},
          {{740, 700}, kGrey},
          {{630, 760}, kGrey}}},
        {"mirrored parent",
         {-0.01f, 0.01f, 1},
         0,
         false,
         false,
         // The child's local x = 100 lands at world x = 0 under the mirrored parent: design 540.
         {{{490, 760}, kBlue}, {{590, 760}, kRed}, {{740, 760}, kGrey}}},
        {"flipX", {0.01f, 0.01f, 1}, 0, true, false, {{{690, 760}, kBlue}, {{790, 760}, kRed}}},
        {"flipY mirrors about the pivot",
         {0.01f, 0.01f, 1},
         0,
         false,
         true,
         {{{690, 860}, kRed}, {{790, 860}, kBlue}, {{740, 760}, kGrey}}},
        {"doubled",
         {0.02f, 0.02f, 1},
         0,
         false,
         false,
         // Local (100, -50) at scale 1/50 is world (3, 1): design (840, 860), 400 x 200 pixels.
         {{{700, 760}, kRed}, {{980, 760}, kBlue}, {{1045, 760}, kGrey}, {{840, 650}, kGrey}}},
        {"parent turned a quarter anticlockwise",
         {0.01f, 0.01f, 1},
         90,
         false,
         false,
         // Local (100, -50) turns to (50, 100) * 1/100: world (1.5, 3), design (690, 660). The
         // picture's left half now points down, and it stands leftwards of the point.
         {{{640, 710}, kRed}, {{640, 610}, kBlue}, {{740, 660}, kGrey}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = nullptr;
        SpriteRenderer* s = AddSprite("halves", {1, 2}, c.parentScale, {100, -50}, &parent);
        parent->SetLocalRotation(c.parentRotation);
        s->SetFlipX(c.flipX);
        s->SetFlipY(c.flipY);
        const Bitmap image = Frame();
        for (const auto& [at, colour] : c.pixels) EXPECT_TRUE(PixelIs(image, at, colour));
        engine.Destroy(parent);
        Step();
    }
}

// Four turned frames of a quarter turn each, told apart by their texels, drawn 100 x 50.
TEST_F(SpriteRenderSystemTest, TurnedSpriteIsDrawnUprightFromTheFrameNearestItsAngle) {
    const SpriteFrame* white = renderer.FindSprite("white");
    ASSERT_NE(white, nullptr);
    for (int i = 0; i < 4; ++i) {
        const SpriteFrame turn{white->texture, {4 + i, 0, 1, 1}, {0.5f, 0.5f}, {100, 50}};
        ASSERT_TRUE(renderer.SetSprite("spin@" + std::to_string(i), turn));
    }
    struct Case {
        const char* name;
        float rotation;
        float scale;
        int frame;  // the texel column is 4 + frame
        RectI output;
    };
    const RectI upright{490, 935, 100, 50};
    for (const Case& c :
         {Case{"unturned", 0, 0.01f, 0, upright}, Case{"near a quarter", 80, 0.01f, 1, upright},
          Case{"half", 180, 0.01f, 2, upright}, Case{"clockwise", -100, 0.01f, 3, upright},
          Case{"almost round", 350, 0.01f, 0, upright},
          Case{"doubled", 275, 0.02f, 3, {440, 910, 200, 100}}}) {
        SCOPED_TRACE(c.name);
        GameObject* parent = nullptr;
        SpriteRenderer* s = AddSprite("spin", {0, 0}, {c.scale, c.scale, 1}, {}, &parent);
        s->SetTurned(true);
        parent->SetLocalRotation(c.rotation);
        Step();
        const std::vector<DrawnQuad> quads = renderer.LastFrameQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].source.x, 4 + c.frame);
        EXPECT_EQ(quads[0].output, c.output);
        engine.Destroy(parent);
        Step();
    }
}

// A spinning sprite is drawn from the frame of its spin on top of its object's turn, counted in game
// time from when it was enabled; its object does not turn.
TEST_F(SpriteRenderSystemTest, SpinningSpriteIsDrawnFromTheFrameOfItsSpinInGameTime) {
    const SpriteFrame* white = renderer.FindSprite("white");
    ASSERT_NE(white, nullptr);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(renderer.SetSprite("spin@" + std::to_string(i),
                                       {white->texture, {4 + i, 0, 1, 1}, {0.5f, 0.5f}, {100, 50}}));
    }
    GameObject* parent = nullptr;
    SpriteRenderer* s = AddSprite("spin", {0, 0}, {0.01f, 0.01f, 1}, {}, &parent);
    s->SetTurned(true);
    s->SetSpin(90);  // a quarter turn, one frame, a second
    const auto drawnFrame = [this] {
        const std::vector<DrawnQuad> quads = renderer.LastFrameQuads();
        return quads.size() == 1 ? quads[0].source.x - 4 : -1;
    };
    Step();
    EXPECT_EQ(drawnFrame(), 0);
    StepFrames(60);
    EXPECT_EQ(drawnFrame(), 1);
    parent->SetLocalRotation(90);  // the object's turn and the spin add up
    Step();
    EXPECT_EQ(drawnFrame(), 2);
    engine.SetTimeScale(0);
    StepFrames(120);
    EXPECT_EQ(drawnFrame(), 2);
    engine.SetTimeScale(1);
    StepFrames(60);
    EXPECT_EQ(drawnFrame(), 3);
    EXPECT_EQ(s->gameObject().localRotation(), 0);
    s->gameObject().SetActive(false);
    Step();
    s->gameObject().SetActive(true);  // the spin starts again, upright
    Step();
    EXPECT_EQ(drawnFrame(), 1);
}

// Without all its frames a turned sprite draws nothing rather than a gap in its spin; mirrored,
// it is its first frame mirrored and turned, as an unturned sprite would be.
TEST_F(SpriteRenderSystemTest, TurnedSpriteWithoutFramesOrMirrored) {
    SpriteRenderer* missing = AddSprite("no such spin", {0, 0}, {0.01f, 0.01f, 1}, {});
    missing->SetTurned(true);
    Step();
    EXPECT_TRUE(renderer.LastFrameQuads().empty());
    engine.Destroy(&missing->gameObject());

    const SpriteFrame* white = renderer.FindSprite("white");
    ASSERT_NE(white, nullptr);
    ASSERT_TRUE(renderer.SetSprite("mirror@0", {white->texture, {4, 0, 1, 1}, {0.5f, 0.5f}, {100, 50}}));
    ASSERT_TRUE(renderer.SetSprite("mirror@1", {white->texture, {5, 0, 1, 1}, {0.5f, 0.5f}, {100, 50}}));
    GameObject* parent = nullptr;
    SpriteRenderer* mirrored = AddSprite("mirror", {0, 0}, {-0.01f, 0.01f, 1}, {}, &parent);
    mirrored->SetTurned(true);
    parent->SetLocalRotation(90);
    Step();
    const std::vector<DrawnQuad> quads = renderer.LastFrameQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].source.x, 4);
    // Turned a quarter: the box around it is 50 wide and 100 high.
    EXPECT_EQ(quads[0].output.w, 50);
    EXPECT_EQ(quads[0].output.h, 100);
}

TEST_F(SpriteRenderSystemTest, HigherSortingOrderDrawsOnTopAndEqualOrdersKeepEnableOrder) {
    SpriteRenderer* red = AddBox({0, 0}, {1, 0, 0, 1}, 5);  // 490..590 across
    AddBox({0.5f, 0}, {0, 0, 1, 1}, -3);                    // 540..640: enabled later, but lower
    AddBox({-0.5f, 0}, {0, 1, 0, 1}, 5);                    // 440..540: as high, enabled later
    Bitmap image = Frame();
    EXPECT_TRUE(PixelIs(image, {565, 960}, kRed));
    EXPECT_TRUE(PixelIs(image, {620, 960}, kBlue));
    EXPECT_TRUE(PixelIs(image, {515, 960}, kGreen));
    EXPECT_TRUE(PixelIs(image, {460, 960}, kGreen));
    // Enabled again, red comes after green among the fives.
    red->gameObject().parent()->SetActive(false);
    red->gameObject().parent()->SetActive(true);
    image = Frame();
    EXPECT_TRUE(PixelIs(image, {515, 960}, kRed));
    EXPECT_TRUE(PixelIs(image, {565, 960}, kRed));
}

TEST_F(SpriteRenderSystemTest, CameraMovedDownShowsTheWorldHigherUp) {
    AddBox({0, 0}, {1, 0, 0, 1}, 0);
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kRed));
    cameraObject->SetLocalPosition({0, -2, 0});
    Bitmap image = Frame();
    EXPECT_TRUE(PixelIs(image, {540, 960}, kGrey));
    EXPECT_TRUE(PixelIs(image, {540, 760}, kRed));
    // Half the orthographic size doubles every length on screen.
    camera->SetOrthographicSize(4.8f);
    image = Frame();
    EXPECT_TRUE(PixelIs(image, {540, 560}, kRed));
    EXPECT_TRUE(PixelIs(image, {540 + 90, 560}, kRed));
    EXPECT_TRUE(PixelIs(image, {540 + 110, 560}, kGrey));
}

TEST_F(SpriteRenderSystemTest, InactiveOrDisabledSpritesAreNotDrawn) {
    SpriteRenderer* s = AddBox({0, 0}, {1, 0, 0, 1}, 0);
    GameObject* parent = s->gameObject().parent();
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kRed));
    parent->SetActive(false);
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kGrey));
    EXPECT_EQ(system->spriteCount(), 0u);
    parent->SetActive(true);
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kRed));
    s->SetEnabled(false);
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kGrey));
    s->SetEnabled(true);
    s->SetAlpha(0);
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kGrey));
    s->SetAlpha(1);
    s->SetSprite("no such frame");  // a missing frame draws nothing rather than a blank box
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kGrey));
    // Suspended, the system draws nothing but still follows what is enabled.
    system->SetSuspended(true);
    s->SetSprite("white");
    Step();
    EXPECT_EQ(system->lastFrameStats().drawn, 0);
    EXPECT_TRUE(PixelIs(renderer.CaptureFrame(), {540, 960}, kGrey));
    parent->SetActive(false);
    parent->SetActive(true);
    system->SetSuspended(false);
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kRed));
    engine.Destroy(parent);
    Step();
    EXPECT_EQ(system->spriteCount(), 0u);
}

TEST_F(SpriteRenderSystemTest, SpritesOutsideTheViewAreCulled) {
    AddBox({0, 0}, {1, 0, 0, 1}, 0);
    AddBox({0, 20}, {1, 0, 0, 1}, 0);    // above the view
    AddBox({6, 0}, {1, 0, 0, 1}, 0);     // right of it (the view is 5.4 units either side)
    AddBox({5.8f, 0}, {1, 0, 0, 1}, 0);  // reaching into it by a tenth of a unit
    Frame();
    EXPECT_EQ(system->lastFrameStats().drawn, 2);
    EXPECT_EQ(system->lastFrameStats().culled, 2);
}

TEST_F(SpriteRenderSystemTest, PlainRectangleWithoutASpriteName) {
    GameObject* o = engine.CreateObject("Rect");
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSize({2, 1});
    s->SetPivot({0, 1});  // hangs right and down from its object
    s->SetColor({0, 0, 1, 1});
    const Bitmap image = Frame();
    EXPECT_TRUE(PixelIs(image, {560, 980}, kBlue));
    EXPECT_TRUE(PixelIs(image, {730, 1050}, kBlue));
    EXPECT_TRUE(PixelIs(image, {520, 980}, kGrey));
    EXPECT_TRUE(PixelIs(image, {560, 940}, kGrey));
}

TEST_F(SpriteRenderSystemTest, CamerasDrawByDepthAndTheFirstClearingOneSetsTheColour) {
    AddBox({0, 0}, {1, 0, 0, 1}, 100);
    AddBox({2.9f, 0}, {0, 0, 1, 1}, -100);
    // A second camera, deeper, looking 3 units to the right: its picture of the world draws over
    // the first camera's, whatever the sorting orders. It sees the red box at 190..290 across and
    // the blue one at 480..580; the first camera sees them at 490..590 and 780..880.
    GameObject* other = engine.CreateObject("Other");
    other->SetLocalPosition({3, 0, 0});
    auto* overCamera = other->AddComponent<Camera>();
    overCamera->SetOrthographicSize(9.6f);
    overCamera->SetDepth(1);
    overCamera->SetClearColor({0, 1, 0, 1});
    Bitmap image = Frame();
    EXPECT_EQ(system->lastFrameStats().cameras, 2);
    EXPECT_TRUE(PixelIs(image, {40, 40}, kGrey));    // the first clearing camera's colour
    EXPECT_TRUE(PixelIs(image, {540, 960}, kBlue));  // the deep camera's blue over the red box
    EXPECT_TRUE(PixelIs(image, {830, 960}, kBlue));
    EXPECT_TRUE(PixelIs(image, {240, 960}, kRed));
    camera->SetDepth(2);
    image = Frame();
    EXPECT_TRUE(PixelIs(image, {40, 40}, kGreen));
    EXPECT_TRUE(PixelIs(image, {540, 960}, kRed));
    overCamera->SetOffscreenOnly(true);
    image = Frame();
    EXPECT_EQ(system->lastFrameStats().cameras, 1);
    EXPECT_TRUE(PixelIs(image, {40, 40}, kGrey));
    EXPECT_TRUE(PixelIs(image, {240, 960}, kGrey));
    EXPECT_TRUE(PixelIs(image, {540, 960}, kRed));
}

TEST_F(SpriteRenderSystemTest, OverlaysDrawAboveTheWorldInTheirOrder) {
    AddBox({0, 0}, {1, 0, 0, 1}, 1 << 20);  // beyond the sorting order range: clamped, still world
    std::vector<int32_t> bases;
    const Vec2 box[4] = {{500, 900}, {600, 900}, {600, 1000}, {500, 1000}};
    system->AddOverlay([&](Renderer& r, int32_t base) {
        bases.push_back(base);
        r.DrawRect(box, {0, 0, 1, 1}, base + 10);
    });
    const auto second = system->AddOverlay([&](Renderer& r, int32_t base) {
        bases.push_back(base);
        r.DrawRect(box, {0, 1, 0, 1}, base);
    });
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kGreen));
    EXPECT_EQ(bases, (std::vector<int32_t>{0, SpriteRenderSystem::kOverlaySortSpan}));
    system->RemoveOverlay(second);
    EXPECT_TRUE(PixelIs(Frame(), {540, 960}, kBlue));
    EXPECT_LT(SpriteRenderSystem::WorldSortKey(SpriteRenderSystem::kMaxCameras, 1 << 30),
              SpriteRenderSystem::OverlaySortBase(0));
    EXPECT_LT(SpriteRenderSystem::WorldSortKey(0, 1 << 30), SpriteRenderSystem::WorldSortKey(1, -(1 << 30)));
}

TEST_F(SpriteRenderSystemTest, CameraRenderedToAnImage) {
    GameObject* shareObject = engine.CreateObject("Share");
    shareObject->SetLocalPosition({2, 0, 0});
    auto* share = shareObject->AddComponent<Camera>();
    share->SetOrthographicSize(9.6f);
    share->SetOffscreenOnly(true);
    AddBox({2, 0}, {1, 0, 0, 1}, 0);
    AddBox({0, 0}, {0, 0, 1, 1}, 0);
    Step();
    // 200 x 200 pixels showing the camera's 19.2 units of height: about 10 pixels a unit, and a
    // square picture shows as much width as height.
    const Bitmap image = system->RenderCameraToImage(*share, 200, 200);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.width, 200);
    EXPECT_TRUE(PixelIs(image, {100, 100}, kRed));
    EXPECT_TRUE(PixelIs(image, {79, 100}, kBlue));
    EXPECT_EQ(image.PixelAt(5, 5)[3], 0);  // the camera does not clear: transparent
    share->SetClearColor({0, 1, 0, 1});
    EXPECT_TRUE(PixelIs(system->RenderCameraToImage(*share, 200, 200), {5, 5}, kGreen));
    // The frame's own picture is untouched by the capture.
    EXPECT_TRUE(PixelIs(renderer.CaptureFrame(), {540, 960}, kBlue));
    EXPECT_FALSE(system->RenderCameraToImage(*share, 0, 10).IsValid());

    // A part is drawn alone, pixel for pixel as in the whole picture; one outside it is refused.
    const Bitmap whole = system->RenderCameraToImage(*share, 200, 200);
    const RectI part{60, 80, 50, 40};
    const Bitmap cut = system->RenderCameraToImage(*share, 200, 200, part);
    ASSERT_TRUE(cut.IsValid());
    ASSERT_EQ(cut.width, part.w);
    ASSERT_EQ(cut.height, part.h);
    int differing = 0;
    for (int y = 0; y < part.h; ++y) {
        for (int x = 0; x < part.w; ++x)
            differing += cut.PixelAt(x, y) != whole.PixelAt(part.x + x, part.y + y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(system->RenderCameraToImage(*share, 200, 200, {180, 0, 40, 10}).IsValid());
}

TEST_F(SpriteRenderSystemTest, ForwardsLookUpsAndDetachesWhenGone) {
    const SpriteFrame* halves = system->FindSprite("halves");
    ASSERT_NE(halves, nullptr);
    EXPECT_EQ(halves, renderer.FindSprite("halves"));
    EXPECT_EQ(system->DrawSize(*halves), (Vec2{200, 100}));
    SpriteRenderer* s = AddSprite("halves", {}, {1, 1, 1}, {});
    EXPECT_EQ(s->size(), (Vec2{200, 100}));
    EXPECT_EQ(engine.render(), system.get());
    system.reset();
    EXPECT_EQ(engine.render(), nullptr);
    s->gameObject().SetActive(false);  // reaches no dead render system
    s->gameObject().SetActive(true);
}

}  // namespace
}  // namespace engine
