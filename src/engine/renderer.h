#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bitmap.h"
#include "engine/math.h"
#include "engine/render_types.h"

namespace engine {

namespace detail {
struct RendererState;
}

// The drawing backend over SDL2's renderer. Callers submit quads already placed in
// design space (x right, y down, origin at the top-left of the design area); the
// renderer buffers them, sorts them stably by sort key and draws them letterboxed into
// the window (or into an offscreen surface of the design size when headless).
//
// A frame:   BeginFrame(clear); Draw...; EndFrame();
// A capture: BeginTarget(target, clear, view); Draw...; EndTarget(); ReadPixels(target);
// Between BeginTarget and EndTarget, draws go to the target instead of the frame; a
// pass may be opened inside a frame or outside one. The letterbox follows the window's
// drawable size at every EndFrame, so a resize needs no call.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(const RendererConfig& config);
    void Shutdown();  // also done by the destructor
    bool IsReady() const;

    RendererKind Kind() const;
    const std::string& DriverName() const;  // SDL's name for it, e.g. "opengl", "software"
    bool IsHeadless() const;
    // The latest problem reported (also logged), e.g. a file that could not be read.
    const std::string& LastError() const;
    int DesignWidth() const;
    int DesignHeight() const;

    // Resources. A file that cannot be read gives an invalid id and a logged message
    // naming it. Loading the same path twice gives the same id.
    TextureId LoadTexture(const std::string& path);
    AtlasId LoadAtlas(const std::string& jsonPath);
    // Several atlases with their pictures; one id per path, in order.
    std::vector<AtlasId> LoadAtlases(std::span<const std::string> jsonPaths);
    // Atlases whose frames are known at once and whose pictures are read only when KeepOnlyAtlases
    // asks for them; one id per path, in order. A description that cannot be read, or whose
    // picture is nowhere to be found, gives an invalid id and a logged message naming it.
    std::vector<AtlasId> RegisterAtlases(std::span<const std::string> jsonPaths);
    // Reads the pictures of `atlases` that are not loaded and frees those of every other atlas (the
    // others first). The frames of a freed atlas stay known, and FindSprite's pointers stay valid;
    // drawing one skips it, with a logged error naming the atlas. False when a picture could not
    // be read (logged).
    bool KeepOnlyAtlases(std::span<const AtlasId> atlases);
    std::vector<AtlasId> Atlases() const;  // every atlas known
    // An atlas by its description's file name without ".json"; invalid when there is none.
    AtlasId FindAtlas(std::string_view name) const;
    // The name of the atlas whose frame `sprite` is; empty for a made frame or an unknown name.
    std::string_view AtlasOfSprite(std::string_view sprite) const;
    bool IsAtlasLoaded(AtlasId atlas) const;
    // Looks through every loaded atlas; nullptr if no atlas has the name. The pointer
    // stays valid while the renderer lives.
    const SpriteFrame* FindSprite(std::string_view name) const;
    // Adds a frame under `name`, or replaces in place the frame an earlier call gave that name, so
    // pointers from FindSprite stay valid and show the new frame. A name that a loaded atlas
    // defines is refused (false), as is a frame of a texture that does not exist.
    bool SetSprite(std::string_view name, const SpriteFrame& frame);
    TextureId CreateTexture(const Bitmap& image);
    void DestroyTexture(TextureId texture);
    bool TextureSize(TextureId texture, int& width, int& height) const;
    // A frame covering the whole texture, drawn at its pixel size, pivot at the centre.
    SpriteFrame WholeTextureFrame(TextureId texture) const;

    // Frame.
    void BeginFrame(Color clear);
    void DrawQuad(const SpriteFrame& frame, std::span<const Vec2, 4> corners, Color color, bool flipX,
                  bool flipY, int32_t sortKey);
    void DrawRect(std::span<const Vec2, 4> corners, Color color, int32_t sortKey);
    void SetClipRect(const RectF& designRect);  // applies to later draws of this frame or pass
    void ClearClipRect();
    void EndFrame();  // sorts, draws and, with a window, presents

    // Window.
    bool ToggleFullscreen();  // fullscreen on/off; returns whether now fullscreen
    // Where the window sits on the desktop when not fullscreen, to open it there next time.
    WindowRect WindowPlace() const;
    Vec2 WindowToDesignPoint(Vec2 windowPoint) const;  // for pointer events

    // Render targets: offscreen textures of their own pixel size.
    RenderTargetId CreateRenderTarget(int width, int height);
    void DestroyRenderTarget(RenderTargetId target);
    TextureId TargetTexture(RenderTargetId target) const;  // to draw the target as a sprite
    // `view` maps design space onto the target's pixels (see ViewOfRect).
    bool BeginTarget(RenderTargetId target, Color clear, const ViewTransform& view);
    void EndTarget();  // sorts and draws the pass into the target
    Bitmap ReadPixels(RenderTargetId target);

    // The quads of the last frame in drawing order, clipped to the output.
    std::vector<DrawnQuad> LastFrameQuads() const;
    // A copy of a loaded or created texture's pixels (software renderer); invalid where unreachable.
    Bitmap TexturePixels(TextureId texture) const;
    // Bytes held by pictures baked at the size, tint and mirroring they are drawn with (software renderer).
    std::size_t BakedPictureBytes() const;

    // The last frame read back at design resolution.
    Bitmap CaptureFrame();
    bool SaveScreenshot(const std::string& pngPath);
    static bool SavePng(const Bitmap& image, const std::string& pngPath);
    static Bitmap LoadPng(const std::string& pngPath);  // invalid image, logged, if unreadable

private:
    std::unique_ptr<detail::RendererState> m_state;
};

}  // namespace engine
