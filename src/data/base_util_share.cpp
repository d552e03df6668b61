// BaseUtil's camera pictures and the screenshot share.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "data/base_util.h"
#include "engine/bitmap.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render_system.h"
#include "engine/renderer.h"
#include "platform/device.h"
#include "platform/local_date_time.h"
#include "platform/share_sheet.h"

namespace vf {

namespace {

// Goes with each share request, text-only ones included, where the picture path is empty.
constexpr std::string_view kPictureMimeType = "image/*";

// The screen and the captures are kept as RGB pictures: whatever the camera left transparent
// reads as its colour at full opacity.
void MakeOpaque(engine::Bitmap& image) {
    // Pixels are four bytes with alpha last, so the walk starts at byte 3 and steps by 4. An empty
    // image skips the loop.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
}

}  // namespace

// Finds the largest centered rectangle whose height is heiDivWid times its width. A ratio up to 1
// starts from the full width, a larger one from the full height, and the two checks below shrink a
// side that sticks out. A 1000x1000 texture with ratio 2 gives 500x1000 at x 250, y 0. Sizes or
// ratios that are not positive and finite give an empty rectangle.
engine::RectI BaseUtil::CenteredCrop(int width, int height, float heiDivWid) {
    if (width <= 0 || height <= 0 || !std::isfinite(heiDivWid) || heiDivWid <= 0) return {};
    const auto W = static_cast<float>(width);
    const auto H = static_cast<float>(height);
    float w = W;
    float h = W * heiDivWid;
    if (heiDivWid > 1) {
        h = H;
        w = H / heiDivWid;
    }
    // A cut larger than the texture keeps its ratio inside it.
    if (h > H) {
        // 1920x1080 with ratio 1 starts as 1920x1920, so the width shrinks by 1080/1920 to 1080.
        // The width must be scaled before h is overwritten.
        w *= H / h;
        h = H;
    }
    // 1000x1920 with ratio 1.5 starts as 1280x1920 and ends as 1000x1500.
    if (w > W) {
        h *= W / w;
        w = W;
    }
    engine::RectI crop;
    // An extreme ratio can round a side to 0: width 100 with ratio 0.001 gives a height of 0.1,
    // which is raised to one pixel.
    crop.w = std::max(1, static_cast<int>(std::lround(w)));
    crop.h = std::max(1, static_cast<int>(std::lround(h)));
    crop.x = static_cast<int>(std::lround((W - w) * 0.5f));
    crop.y = static_cast<int>(std::lround((H - h) * 0.5f));
    // Size and offset are rounded separately, so the offset is held to what the rounded size
    // leaves. The fit above keeps the upper bounds from going negative, which std::clamp requires.
    crop.x = std::clamp(crop.x, 0, width - crop.w);
    crop.y = std::clamp(crop.y, 0, height - crop.h);
    return crop;
}

CapturedTexture BaseUtil::GetCapturedTexture(const engine::Camera* cam,
                                             const engine::RenderTexture& renderTexture) {
    return CaptureTexture(cam, renderTexture, {});
}

// Draws the camera into a new texture and shows it under one of a fixed set of sprite names,
// reused in turn. The slot keeps the texture and destroys it when its turn comes round again, so a
// result is good only until then. Failures before the slot is picked leave the slots untouched.
CapturedTexture BaseUtil::CaptureTexture(const engine::Camera* cam,
                                         const engine::RenderTexture& renderTexture,
                                         const engine::RectI& part) {
    engine::RenderSystem* render = engine().render();
    if (!render || !cam || !renderTexture.IsValid()) return {};
    engine::Bitmap image = render->RenderCameraToImage(*cam, renderTexture.width, renderTexture.height, part);
    if (!image.IsValid()) return {};
    MakeOpaque(image);
    const engine::TextureId texture = render->CreateTexture(image);
    if (!texture.IsValid()) return {};

    // Slots are added one per capture until valCapturedSlots exist. Each name ends in the slot's
    // position, which keeps the names distinct.
    if (m_CapturedSlots.size() < static_cast<std::size_t>(valCapturedSlots)) {
        m_CapturedSlots.push_back(
            {{}, std::string(valCapturedSpritePrefix) + std::to_string(m_CapturedSlots.size())});
    }
    CapturedSlot& slot = m_CapturedSlots[static_cast<std::size_t>(m_NextCapturedSlot)];
    // The turn moves on before SetSprite is tried, so a refused sprite uses up its turn while the
    // slot keeps its earlier texture.
    m_NextCapturedSlot = (m_NextCapturedSlot + 1) % valCapturedSlots;

    engine::SpriteFrame whole{texture,
                              {0, 0, image.width, image.height},
                              {0.5f, 0.5f},
                              {static_cast<float>(image.width), static_cast<float>(image.height)}};
    // No slot holds the new texture yet, so it has to be destroyed here or its id would be lost.
    if (!render->SetSprite(slot.spriteName, whole)) {
        render->DestroyTexture(texture);
        return {};
    }
    // The name shows the new texture now, so the one it showed before can go.
    if (slot.texture.IsValid()) render->DestroyTexture(slot.texture);
    slot.texture = texture;
    return {texture, image.width, image.height, slot.spriteName};
}

CapturedSprite BaseUtil::GetCapturedSprite(const engine::Camera* cam,
                                           const engine::RenderTexture& renderTexture, float heiDivWid) {
    if (!std::isfinite(heiDivWid) || heiDivWid <= 0 || !renderTexture.IsValid()) return {};
    // Only the cut is drawn and kept: the rest of the picture would never be shown.
    CapturedSprite sprite;
    // The rectangle is in pixels of the render texture, while the returned texture holds just that
    // cut.
    sprite.rect = CenteredCrop(renderTexture.width, renderTexture.height, heiDivWid);
    CapturedTexture texture = CaptureTexture(cam, renderTexture, sprite.rect);
    // Returns a fresh empty result, because sprite already carries a rectangle.
    if (!texture.IsValid()) return {};
    // The name is copied out before the move below empties the source.
    sprite.name = texture.spriteName;
    sprite.texture = std::move(texture);
    return sprite;
}

std::string BaseUtil::ScreenshotFileName(const platform::LocalDateTime& now) {
    std::string name(valScreenshotPrefix);
    // The numbers are joined without padding or separators: hour 9, minute 5, second 2 add "952".
    for (const int part : {now.year, now.month, now.day, now.hour, now.minute, now.second}) {
        name += std::to_string(part);
    }
    name += valScreenshotSuffix;
    return name;
}

void BaseUtil::SNSScreenshotShare(std::string title, std::string text, std::string screenshotFolder) {
    StartTask(
        SNSScreenshotShareCoroutine(std::move(title), std::move(text), true, std::move(screenshotFolder)));
}

void BaseUtil::SNSTextShare(std::string title, std::string text) {
    StartTask(SNSScreenshotShareCoroutine(std::move(title), std::move(text), false, ""));
}

// Parameters are taken by value because the coroutine goes on after its caller has returned. The
// status runs from Running to Shared or Failed.
engine::Task BaseUtil::SNSScreenshotShareCoroutine(std::string title, std::string text, bool isCapture,
                                                   std::string screenshotFolder) {
    m_ShareStatus = ShareStatus::Running;
    m_SavedPicturePath.clear();
    // Lets the frame finish drawing, so that the capture below has a whole picture to read.
    co_await engine::EndOfFrame{};

    platform::IDevice* device = m_ShareServices.device;
    const std::string fileName = device ? ScreenshotFileName(device->Now()) : std::string();
    const std::string pictureFolder = device ? device->PictureFolder() : std::string();
    // Without a picture folder there is nowhere to keep a picture, nor one to attach.
    const std::string path =
        pictureFolder.empty() ? std::string()
                              : (std::filesystem::path(pictureFolder) / screenshotFolder / fileName).string();

    if (isCapture) {
        // A failed capture ends the share before the sheet is opened.
        if (path.empty() || !WriteScreenshot(path)) {
            m_ShareStatus = ShareStatus::Failed;
            co_return;
        }
        // Set before the sheet opens, so the path of the written picture stays known even when
        // sharing fails.
        m_SavedPicturePath = path;
        co_await engine::EndOfFrame{};
    }

    std::error_code ec;
    // The error_code form turns a file system error into "no file" instead of an exception, and
    // the text then goes out without a picture.
    const bool attach = !path.empty() && std::filesystem::is_regular_file(path, ec);
    m_ShareStatus = HandToShareSheet(std::move(title), std::move(text), attach ? path : std::string())
                        ? ShareStatus::Shared
                        : ShareStatus::Failed;
}

bool BaseUtil::WriteScreenshot(const std::string& path) {
    engine::RenderSystem* render = engine().render();
    engine::Bitmap screen = render ? render->CaptureFrame() : engine::Bitmap{};
    if (!screen.IsValid()) return false;
    MakeOpaque(screen);
    std::error_code ec;
    // A folder that already exists is no error here, so repeated screenshots pass.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return false;
    return engine::Renderer::SavePng(screen, path);
}

bool BaseUtil::HandToShareSheet(std::string title, std::string text, const std::string& picturePath) {
    platform::IShareSheet* sheet = m_ShareServices.shareSheet;
    if (!sheet) return false;
    platform::ShareRequest request;
    request.title = std::move(title);
    request.text = std::move(text);
    request.picturePath = picturePath;
    request.mimeType = kPictureMimeType;
    return sheet->Share(request);
}

}  // namespace vf
