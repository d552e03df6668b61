// BaseUtil's camera pictures and the screenshot share.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "data/base_util.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/sprite_render_system.h"
#include "engine/sprite_renderer.h"
#include "game/game_camera.h"
#include "platform/device_fake.h"
#include "platform/share_sheet_fake.h"
#include "support/case_name.h"
#include "support/fake_render_system.h"
#include "support/temp_folder.h"

namespace vf {
namespace {

namespace fs = std::filesystem;
using test::FakeRenderSystem;

// The parts are joined as plain numbers: 2026, 3, 5, 9, 4, 7 become 202635947, and a second of 0
// still adds its one digit.
TEST(ScreenshotFileName, DateDigitsHaveNoLeadingZerosNorSeparators) {
    EXPECT_EQ(BaseUtil::ScreenshotFileName(platform::MakeLocalDateTime(2026, 3, 5, 9, 4, 7)),
              "screenshot_202635947.png");
    EXPECT_EQ(BaseUtil::ScreenshotFileName(platform::MakeLocalDateTime(2031, 12, 31, 23, 59, 0)),
              "screenshot_2031123123590.png");
}

// A BaseUtil on the fake clock with a fake render system, a device whose picture folder is a
// temporary folder, and a fake share sheet.
class BaseUtilPictureTest : public EngineFixture {
protected:
    test::TempFolder folder;
    platform::FakeDevice device;
    platform::FakeShareSheet sheet;
    FakeRenderSystem render;
    BaseUtil* util = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        device.SetPictureFolder((folder.path() / "Pictures").string());
        // Fixes the time in the file name, so SharedPath() can spell it out.
        device.SetNow(2026, 3, 5, 9, 4, 7);
        engine.SetRender(&render);
        // Lasts until SetUp returns, so the component has its share services before the
        // construction ends and any frame runs.
        engine::Engine::Construction construction(engine);
        util = engine.CreateObject("BaseUtil")->AddComponent<BaseUtil>();
        util->SetShareServices({&device, &sheet});
        camera = engine.CreateObject("ShareCamera")->AddComponent<engine::Camera>();
    }
    // Shuts down first, while the fakes still exist, then takes the render system away from the
    // engine, because the fake is destroyed before the base fixture's engine.
    ~BaseUtilPictureTest() override {
        engine.Shutdown();
        engine.SetRender(nullptr);
    }
    // The full path of the expected screenshot. The middle folder is the name the tests pass to
    // SNSScreenshotShare.
    std::string SharedPath() const {
        return (folder.path() / "Pictures" / "vinefall" / "screenshot_202635947.png").string();
    }
};

// A capture size, the wanted height divided by width, and the part of the capture that should be
// cut out.
struct CropCase {
    const char* name;
    int width, height;
    float heiDivWid;
    engine::RectI crop;
};

void PrintTo(const CropCase& c, std::ostream* os) {
    *os << c.name;
}

class CapturedSpriteCrop : public BaseUtilPictureTest, public ::testing::WithParamInterface<CropCase> {};

// The cut keeps the full width if the height fits: 1080 * 0.5 = 540, placed at (1920 - 540) / 2 =
// 690. Otherwise it keeps the full height and narrows: a ratio of 2 would need 2160 of 1920 rows,
// so the width becomes 1920 / 2 = 960, placed at (1080 - 960) / 2 = 60.
TEST_P(CapturedSpriteCrop, CutsTheCentreOfTheWantedAspect) {
    const CropCase c = GetParam();
    const CapturedSprite sprite = util->GetCapturedSprite(camera, {c.width, c.height}, c.heiDivWid);
    ASSERT_TRUE(sprite.IsValid());
    EXPECT_EQ(sprite.rect.x, c.crop.x);
    EXPECT_EQ(sprite.rect.y, c.crop.y);
    EXPECT_EQ(sprite.rect.w, c.crop.w);
    EXPECT_EQ(sprite.rect.h, c.crop.h);
    // Only the cut is drawn, and its texture is shown whole by name.
    ASSERT_EQ(render.captures.size(), 1u);
    // The capture is asked for at its full width with the cut as a part of it, so the view keeps
    // its scale and is not squeezed into the smaller picture.
    EXPECT_EQ(render.captures[0].width, c.width);
    EXPECT_EQ(render.captures[0].part, c.crop);
    EXPECT_EQ(render.textureSizes.back(), (std::pair<int, int>{c.crop.w, c.crop.h}));
    const engine::SpriteFrame* frame = render.FindSprite(sprite.name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->texture, sprite.texture.texture);
    // The source starts at 0, 0 because the texture holds only the cut; sprite.rect above is the
    // place within the whole capture.
    EXPECT_EQ(frame->source, (engine::RectI{0, 0, c.crop.w, c.crop.h}));
    EXPECT_FLOAT_EQ(frame->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(frame->pivot.y, 0.5f);
    EXPECT_FLOAT_EQ(frame->drawSize.x, static_cast<float>(c.crop.w));
}

// The others work out the same way: 720 * 0.6 = 432 at y 424; 1080 / 0.75 = 1440 at x 240; 1920 /
// 4 = 480 at x 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapturedSpriteCrop,
    ::testing::Values(CropCase{"wider than the capture", 1080, 1920, 0.5f, {0, 690, 1080, 540}},
                      CropCase{"taller than the capture", 1080, 1920, 2.0f, {60, 0, 960, 1920}},
                      CropCase{"square at full width", 1080, 1920, 1.0f, {0, 420, 1080, 1080}},
                      CropCase{"smaller capture", 720, 1280, 0.6f, {0, 424, 720, 432}},
                      // A cut larger than the texture keeps its aspect inside it.
                      CropCase{"landscape capture", 1920, 1080, 0.75f, {240, 0, 1440, 1080}},
                      CropCase{"taller than the texture", 1080, 1920, 4.0f, {300, 0, 480, 1920}}),
    test::CaseName{});

TEST_F(BaseUtilPictureTest, BadRatioOrNoCameraGivesNoSpriteAndNoCapture) {
    // NaN is neither above nor below zero, so a check for a ratio of zero or less would not catch
    // it.
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(util->GetCapturedSprite(camera, {1080, 1920}, bad).IsValid()) << bad;
    }
    EXPECT_FALSE(util->GetCapturedSprite(nullptr, {1080, 1920}, 1).IsValid());
    EXPECT_FALSE(util->GetCapturedSprite(camera, {0, 1920}, 1).IsValid());
    // The bad input has to be found before any drawing, not after a capture was made.
    EXPECT_TRUE(render.captures.empty());
}

// Captures take turns in a fixed number of named slots, so textures do not pile up. A name is
// therefore good only until its slot comes round again.
TEST_F(BaseUtilPictureTest, CapturesAreOpaqueAndTheOldestSlotIsReusedWithItsName) {
    std::vector<std::string> names;
    for (int i = 0; i < BaseUtil::valCapturedSlots + 1; ++i) {
        names.push_back(util->GetCapturedTexture(camera, {8, 16}).spriteName);
    }
    // The fake keeps an entry for each texture ever made, destroyed ones too, so the entries
    // follow the order of creation.
    ASSERT_EQ(render.live.size(), static_cast<size_t>(BaseUtil::valCapturedSlots + 1));
    // The fifth capture took the first one's name, and the first texture went.
    EXPECT_EQ(names.back(), names.front());
    EXPECT_NE(names[1], names[0]);
    EXPECT_FALSE(render.live[0]);
    EXPECT_TRUE(render.live.back());
    // Textures are numbered from 0, so the one made after all slots were full has the number of
    // slots as its index: the old name now leads to the new picture.
    EXPECT_EQ(render.FindSprite(names.front())->texture.index, BaseUtil::valCapturedSlots);
    EXPECT_EQ(render.captures.back().camera, camera);
}

// The rig is given only a camera and a size; the picture still arrives through the same fake
// render system.
TEST_F(BaseUtilPictureTest, DieCamSpriteIsTheShareCameraCutForTheFrame) {
    GameCamera* rig = nullptr;
    {
        engine::Engine::Construction construction(engine);
        rig = engine.CreateObject("CameraRig")->AddComponent<GameCamera>();
        rig->m_ShareCamera = camera;
        rig->m_ShareRenderTexture = {1080, 1920};
    }
    const CapturedSprite sprite = rig->GetDieCamSprite(0.5f);
    ASSERT_EQ(render.captures.size(), 1u);
    EXPECT_EQ(render.captures[0].camera, camera);
    EXPECT_EQ(render.captures[0].width, 1080);
    // The same sum as in the crop cases: 1080 * 0.5 = 540 high, with 690 rows left above and
    // below.
    EXPECT_EQ(sprite.rect.y, 690);
    EXPECT_EQ(sprite.rect.h, 540);
}

TEST_F(BaseUtilPictureTest, ShareWritesThePngUnderThePictureFolderThenHandsItOver) {
    // The size differs from the 10 by 10 picture used later, so the width of the loaded file tells
    // which share wrote it.
    render.screen = FakeRenderSystem::Filled(27, 48, 0);
    util->SNSScreenshotShare("Title", "Share text with 12.500", "vinefall");
    // The call only starts the share; the status is Running before any frame has passed.
    EXPECT_EQ(util->shareStatus(), BaseUtil::ShareStatus::Running);
    Step();  // the screen is read at the end of this frame and written
    ASSERT_TRUE(fs::exists(SharedPath()));
    EXPECT_TRUE(sheet.requests().empty());  // handed over at the end of the next frame
    Step();
    ASSERT_EQ(sheet.requests().size(), 1u);
    const platform::ShareRequest& r = sheet.requests()[0];
    EXPECT_EQ(r.title, "Title");
    EXPECT_EQ(r.text, "Share text with 12.500");
    EXPECT_EQ(r.picturePath, SharedPath());
    EXPECT_EQ(r.mimeType, "image/*");
    EXPECT_EQ(util->shareStatus(), BaseUtil::ShareStatus::Shared);
    EXPECT_EQ(util->savedPicturePath(), SharedPath()) << "the results name where it went";

    const engine::Bitmap written = engine::Renderer::LoadPng(SharedPath());
    EXPECT_EQ(written.width, 27);
    EXPECT_EQ(written.height, 48);
    EXPECT_EQ(written.PixelAt(3, 3)[3], 255) << "the screenshot is stored opaque";

    // A second share within the same second replaces the file.
    render.screen = FakeRenderSystem::Filled(10, 10, 255);
    // The fake clock has not moved, so the file name is the same.
    util->SNSScreenshotShare("", "again", "vinefall");
    // One frame to write the file and one to hand it over.
    StepFrames(2);
    EXPECT_EQ(engine::Renderer::LoadPng(SharedPath()).width, 10);
    EXPECT_EQ(sheet.requests().size(), 2u);
}

TEST_F(BaseUtilPictureTest, TextShareWritesNothingAndAttachesNoPicture) {
    util->SNSTextShare("Title", "just text");
    Step();
    ASSERT_EQ(sheet.requests().size(), 1u);
    EXPECT_EQ(sheet.requests()[0].picturePath, "");
    EXPECT_EQ(sheet.requests()[0].mimeType, "image/*");
    EXPECT_FALSE(fs::exists(folder.path() / "Pictures"));
}

// One reason a screenshot share cannot finish: no picture of the screen, or no folder to put it
// in.
struct ShareFailure {
    const char* name;
    bool noScreen;
    bool pictureFolderIsAFile;
};

void PrintTo(const ShareFailure& c, std::ostream* os) {
    *os << c.name;
}

class ScreenshotShareFailure : public BaseUtilPictureTest,
                               public ::testing::WithParamInterface<ShareFailure> {};

TEST_P(ScreenshotShareFailure, EndsWithoutSharingOrWriting) {
    const ShareFailure f = GetParam();
    if (!f.noScreen) render.screen = FakeRenderSystem::Filled(4, 4, 255);
    // A plain file where the picture folder should be, so no folder can be made beneath it.
    if (f.pictureFolderIsAFile) test::WriteTextFile((folder.path() / "Pictures").string(), "not a folder");
    util->SNSScreenshotShare("", "text", "vinefall");
    // One frame more than a successful share needs, so a late hand-over would still be seen.
    StepFrames(3);
    EXPECT_TRUE(sheet.requests().empty());
    EXPECT_FALSE(fs::exists(SharedPath()));
    EXPECT_EQ(util->shareStatus(), BaseUtil::ShareStatus::Failed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenshotShareFailure,
                         ::testing::Values(ShareFailure{"NoScreenPicture", true, false},
                                           ShareFailure{"FolderCannotBeMade", false, true}),
                         test::CaseName{});

// Without any render system (a plain headless run) there is no picture: nothing is written or shared.
TEST(BaseUtilWithoutRenderer, CaptureGivesNothingAndShareFails) {
    engine::FakeClock clock;
    engine::Engine engine{clock};
    test::TempFolder folder;
    platform::FakeDevice device;
    device.SetPictureFolder(folder.File("Pictures"));
    platform::FakeShareSheet sheet;
    BaseUtil* util = nullptr;
    engine::Camera* camera = nullptr;
    {
        engine::Engine::Construction construction(engine);
        util = engine.CreateObject("BaseUtil")->AddComponent<BaseUtil>();
        util->SetShareServices({&device, &sheet});
        camera = engine.CreateObject("Camera")->AddComponent<engine::Camera>();
    }
    EXPECT_FALSE(util->GetCapturedSprite(camera, {1080, 1920}, 0.5f).IsValid());
    // The share is still accepted without a renderer; the failure shows in the status after frames
    // have run.
    util->SNSScreenshotShare("", "text", "vinefall");
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1.0 / 60);
        engine.RunFrame();
    }
    EXPECT_EQ(util->shareStatus(), BaseUtil::ShareStatus::Failed);
    EXPECT_TRUE(sheet.requests().empty());
    EXPECT_FALSE(fs::exists(folder.File("Pictures")));
    // Needed before the end of the test: the device and the share sheet were declared after the
    // engine, so they are destroyed before it.
    engine.Shutdown();
}

// Through the real render system: the cut is a sprite of the renderer that shows the camera's view.
TEST(BaseUtilWithRenderer, CapturedSpriteIsARendererSpriteOfTheCameraView) {
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::Renderer renderer;
    engine::RendererConfig config;
    config.mode = engine::RenderMode::Headless;
    ASSERT_TRUE(renderer.Init(config)) << renderer.LastError();
    {
        // The inner scope ends the render system before the renderer and the engine it refers to.
        engine::SpriteRenderSystem system(engine, renderer);
        BaseUtil* util = nullptr;
        engine::Camera* camera = nullptr;
        {
            engine::Engine::Construction construction(engine);
            util = engine.CreateObject("BaseUtil")->AddComponent<BaseUtil>();
            camera = engine.CreateObject("Camera")->AddComponent<engine::Camera>();
            camera->SetOrthographicSize(9.6f);
            // Blue alone, so the pixel check below can tell the cleared view from an empty or
            // black texture.
            camera->SetClearColor({0, 0, 1, 1});
        }
        const CapturedSprite sprite = util->GetCapturedSprite(camera, {108, 192}, 0.5f);
        ASSERT_TRUE(sprite.IsValid());
        const engine::SpriteFrame* frame = renderer.FindSprite(sprite.name);
        ASSERT_NE(frame, nullptr);
        // 108 * 0.5 = 54 rows, starting at (192 - 54) / 2 = 69.
        EXPECT_EQ(sprite.rect, (engine::RectI{0, 69, 108, 54}));
        EXPECT_EQ(frame->source, (engine::RectI{0, 0, 108, 54}));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.TextureSize(frame->texture, w, h));
        EXPECT_EQ(w, 108);
        EXPECT_EQ(h, 54);
        // The cut is the camera's view: cleared to its colour, opaque.
        const engine::Bitmap pixels = renderer.TexturePixels(frame->texture);
        ASSERT_TRUE(pixels.IsValid());
        // Channel 2 is blue and channel 3 is alpha; the clear colour's 1 becomes 255 in both.
        EXPECT_EQ(pixels.PixelAt(50, 20)[2], 255);
        EXPECT_EQ(pixels.PixelAt(50, 20)[3], 255);

        // A sprite renderer shows it by name.
        auto* shown = engine.CreateObject("Picture")->AddComponent<engine::SpriteRenderer>();
        shown->SetSprite(sprite.name);
        // The same frame object, not an equal copy: the name is looked up in the renderer that
        // holds the cut.
        EXPECT_EQ(shown->frame(), frame);
        // Called inside the scope, while the render system the objects were shown through still
        // exists.
        engine.Shutdown();
    }
}

}  // namespace
}  // namespace vf
