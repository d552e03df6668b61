#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "data/xor_mask.h"
#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render_types.h"

namespace vf::platform {
class IDevice;
class IShareSheet;
struct LocalDateTime;
}  // namespace vf::platform

namespace vf {

class HighSecureInt;
class HighSecureString;

// A fresh picture of a camera, held as a texture of the render system.
struct CapturedTexture {
    engine::TextureId texture;
    int width = 0;
    int height = 0;
    // The sprite name that shows the whole texture.
    std::string spriteName;
    bool IsValid() const { return texture.IsValid(); }
};

// A centred cut of a camera's picture, its texture holding the cut alone. Show it by name:
// engine::Image::SetSprite(name) or engine::SpriteRenderer::SetSprite(name).
struct CapturedSprite {
    std::string name;
    engine::RectI rect;  // the cut, in pixels of the whole picture, top-left origin
    engine::Vec2 pivot{0.5f, 0.5f};
    CapturedTexture texture;
    bool IsValid() const { return !name.empty(); }
};

// The persistent utility object: the save cipher, the masked-value helpers, camera pictures and
// the screenshot share. One lives from start-up to shutdown; a later copy destroys itself when
// created. The cipher calls work before the object's own start-up too: each derives the key
// material first when it is missing.
//
// Pictures: each capture becomes a texture of the render system, shown through a sprite name of
// BaseUtil's own. The last valCapturedSlots captures are kept; the next one takes the place (and
// the name) of the oldest. Without a render system that draws, captures give nothing.
//
// Share: a timed task on this object. At the end of the frame it reads the whole screen, writes
// it as <picture folder>/<sub-folder>/screenshot_<date digits>.png (the folder made when missing,
// a file of that name replaced), waits for the end of the next frame and hands the title, the
// text and the picture's path to the share sheet. A text share writes nothing and attaches no
// picture. A screen that cannot be read or a file that cannot be written ends the share there:
// nothing is shared and shareStatus() reads Failed.
class BaseUtil : public engine::Behaviour {
public:
    enum class ShareStatus { Idle, Running, Shared, Failed };
    // Set by the scene builder before the object is created.
    struct ShareServices {
        platform::IDevice* device = nullptr;  // the local date and time, and the picture folder
        platform::IShareSheet* shareSheet = nullptr;
    };

    static constexpr std::string_view valScreenshotPrefix = "screenshot_";
    static constexpr std::string_view valScreenshotSuffix = ".png";
    static constexpr std::string_view valCapturedSpritePrefix = "BaseUtil/Captured_";
    static constexpr int valCapturedSlots = 4;

    static constexpr std::int32_t valDefaultSecureIntKey = vf::valDefaultSecureIntKey;
    static constexpr char16_t valDefaultSecureStringKey = vf::valDefaultSecureStringKey;

    static BaseUtil* instance() { return s_instance.Get(); }

    // Derives the key and IV unless both are present.
    void AESSecureInit();
    // The record's key and IV, derived first if they are not present.
    const AesKey& Keys() { return m_Cipher.Keys(); }
    const AesIv& Iv() { return m_Cipher.Iv(); }
    std::string AESEncrypt(std::string_view input);
    std::vector<std::uint8_t> AESEncrypt(std::span<const std::uint8_t> bytesToBeEncrypted);
    Result<std::string, CipherError> AESDecrypt(std::string_view input);
    Result<std::vector<std::uint8_t>, CipherError> AESDecrypt(
        std::span<const std::uint8_t> bytesToBeDecrypted);

    static std::int32_t XORSecureInt(std::int32_t number, std::int32_t key);
    static std::u16string XORSecureString(std::u16string_view text, char16_t key);

    // A holder on a new object "HighScureFloat" under `parent`, or under this object when none.
    HighSecureInt* SpawnHighSecureInt(engine::GameObject* parent = nullptr);
    HighSecureString* SpawnHighSecureString(engine::GameObject* parent = nullptr);

    void SetShareServices(const ShareServices& services) { m_ShareServices = services; }

    // One fresh rendering of `cam` into a picture of `renderTexture`'s size (the camera's full
    // height, see SpriteRenderSystem::RenderCameraToImage), opaque, as a new texture.
    CapturedTexture GetCapturedTexture(const engine::Camera* cam, const engine::RenderTexture& renderTexture);
    // The centred cut of the picture GetCapturedTexture(cam, renderTexture) would make whose height
    // divided by its width is `heiDivWid`, pivot at its centre; only the cut is drawn, into a texture
    // of its size. Nothing for a ratio that is not a positive number.
    CapturedSprite GetCapturedSprite(const engine::Camera* cam, const engine::RenderTexture& renderTexture,
                                     float heiDivWid);
    // The cut of a width x height texture for `heiDivWid`: the full width when the ratio is at
    // most 1, else the full height, centred; a cut that would not fit is kept inside the texture.
    // Empty for a ratio that is not a positive number.
    static engine::RectI CenteredCrop(int width, int height, float heiDivWid);

    void SNSScreenshotShare(std::string title, std::string text, std::string screenshotFolder);
    void SNSTextShare(std::string title, std::string text);
    // The share task itself, for a caller that starts it on this object.
    engine::Task SNSScreenshotShareCoroutine(std::string title, std::string text, bool isCapture,
                                             std::string screenshotFolder);
    ShareStatus shareStatus() const { return m_ShareStatus; }
    // Where the last share's picture was written (empty until one is, and while a share runs).
    const std::string& savedPicturePath() const { return m_SavedPicturePath; }
    // "screenshot_" + year, month, day, hour, minute and second in decimal without leading zeros
    // or separators + ".png".
    static std::string ScreenshotFileName(const platform::LocalDateTime& now);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // One fresh rendering of `part` of the picture GetCapturedTexture would make (the whole when
    // it is empty), as a new texture under the next slot's name.
    CapturedTexture CaptureTexture(const engine::Camera* cam, const engine::RenderTexture& renderTexture,
                                   const engine::RectI& part);

    struct CapturedSlot {
        engine::TextureId texture;
        std::string spriteName;
    };

    // Writes the screen as a PNG at `path` (making its folder); false when it could not.
    bool WriteScreenshot(const std::string& path);
    bool HandToShareSheet(std::string title, std::string text, const std::string& picturePath);

    static inline engine::Ref<BaseUtil> s_instance;
    ShareServices m_ShareServices;
    ShareStatus m_ShareStatus = ShareStatus::Idle;
    std::string m_SavedPicturePath;
    std::vector<CapturedSlot> m_CapturedSlots;
    int m_NextCapturedSlot = 0;

    SaveCipher m_Cipher{SaveCipherSettings::Default()};
};

}  // namespace vf
