// Reading pixels back: render targets, the last frame, PNG files.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/render_quad.h"
#include "engine/renderer.h"
#include "engine/renderer_state.h"

namespace engine {
namespace {

// Reads the renderer's current target, which must be width x height.
Bitmap ReadCurrentTarget(detail::RendererState& s, int width, int height) {
    // The size is not checked against the target, so callers pass the slot's or the design size.
    // On failure the reason is reported and an empty Bitmap returned.
    Bitmap image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // RGBA32 means the bytes R, G, B, A in memory order on any platform, and a pitch of width * 4
    // packs the rows without gaps, as the Bitmap has them.
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) !=
        0) {
        detail::ReportError(s, "renderer: cannot read pixels back: %s", SDL_GetError());
        return {};
    }
    return image;
}

// ARGB and RGBA words differ in the places of red and blue only; swapping them in place turns the one
// layout into the other and back.
void SwapRedAndBlue(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found by the pitch, since a surface may have padding after each row. Within a
        // row, pixel 3 has its red and blue in bytes 12 and 14, which change places.
        auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (std::ptrdiff_t x = 0; x < surface->w; ++x) std::swap(row[4 * x], row[4 * x + 2]);
    }
}

// The headless frame written from the offscreen surface itself, which holds it at design size: put
// for a moment into the file's byte order instead of being copied, so a screenshot costs no second
// frame of memory.
bool SaveHeadlessSurface(detail::RendererState& s, const std::string& pngPath) {
    // SDL collects draw calls in a queue; until it is flushed, the surface may lack the last of
    // them. The default target of this renderer is the surface itself.
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_RenderFlush(s.renderer);
    SDL_Surface* frame = s.surface;
    // The view shares the frame's memory and only names another byte order, so freeing it leaves
    // the pixels alone.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(frame->pixels, frame->w, frame->h, 32,
                                                           frame->pitch, SDL_PIXELFORMAT_RGBA32);
    if (view == nullptr) return false;
    SwapRedAndBlue(frame);
    const bool saved = IMG_SavePNG(view, pngPath.c_str()) == 0;
    // The second swap has to run whether or not the file was written, because the renderer goes on
    // drawing into these pixels as ARGB.
    SwapRedAndBlue(frame);
    SDL_FreeSurface(view);
    if (!saved)
        SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "renderer: cannot save %s: %s", pngPath.c_str(), IMG_GetError());
    return saved;
}

}  // namespace

// Gives an empty Bitmap for a target that is not alive. Afterwards the renderer is back on its
// default target, so a target set by the caller before this is not kept.
Bitmap Renderer::ReadPixels(RenderTargetId target) {
    detail::RendererState& s = *m_state;
    if (!TargetTexture(target).IsValid()) return {};
    const detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(target.index)];
    SDL_SetRenderTarget(s.renderer, slot.texture);
    Bitmap image = ReadCurrentTarget(s, slot.width, slot.height);
    SDL_SetRenderTarget(s.renderer, nullptr);
    return image;
}

Bitmap Renderer::CaptureFrame() {
    detail::RendererState& s = *m_state;
    if (s.renderer == nullptr) return {};
    const int designW = s.config.designWidth;
    const int designH = s.config.designHeight;
    if (s.window == nullptr) {
        // Headless: the offscreen surface already holds the frame at design size.
        SDL_SetRenderTarget(s.renderer, nullptr);
        return ReadCurrentTarget(s, designW, designH);
    }
    // A window's back buffer is undefined after presenting and is not at design size, so
    // the kept commands of the last frame are drawn again into a design-sized target.
    if (!TargetTexture(RenderTargetId{s.captureTarget}).IsValid()) {
        s.captureTarget = CreateRenderTarget(designW, designH).index;
        if (s.captureTarget < 0) return {};
    }
    // The slot is looked up only now, because CreateRenderTarget may have grown the texture list
    // and moved its elements.
    SDL_SetRenderTarget(s.renderer, s.textures[static_cast<std::size_t>(s.captureTarget)].texture);
    s.drawingToOutput = false;
    // Factor 1 and no offset put the design area on the target unchanged, whatever size the window
    // has.
    detail::DrawFrame(s, Letterbox{1.0f, 0, 0, designW, designH}, designW, designH);
    Bitmap image = ReadCurrentTarget(s, designW, designH);
    SDL_SetRenderTarget(s.renderer, nullptr);
    return image;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
    // The folder is checked first: SDL's message for a file it cannot open names no reason.
    const std::filesystem::path folder = std::filesystem::path(pngPath).parent_path();
    std::error_code ec;
    // An empty folder means a bare file name, which goes into the working directory and needs no
    // check.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        const bool missing = !std::filesystem::exists(folder, ec);
        m_state->lastError =
            "the folder " + folder.string() + (missing ? " does not exist" : " is not a folder");
        return false;
    }
    // Cleared so that a value found after the attempt comes from this save and not from some
    // earlier call.
    errno = 0;
    // The headless surface is written directly; otherwise the frame is captured into a Bitmap
    // first.
    if (m_state->window == nullptr && m_state->surface != nullptr) {
        if (SaveHeadlessSurface(*m_state, pngPath)) return true;
    } else {
        const Bitmap image = CaptureFrame();
        if (!image.IsValid()) {
            m_state->lastError = "no picture of the frame could be read back";
            return false;
        }
        if (SavePng(image, pngPath)) return true;
    }
    // Copied at once, since later calls may change errno.
    const int err = errno;
    m_state->lastError = std::string(IMG_GetError());
    // The system's reason is added to SDL's message, as in "message: No space left on device". If
    // SDL gave none, the reason stands alone without the colon, and with neither a general
    // sentence follows below.
    if (err != 0)
        m_state->lastError += std::string(m_state->lastError.empty() ? "" : ": ") + std::strerror(err);
    if (m_state->lastError.empty()) m_state->lastError = "the picture could not be written";
    return false;
}

bool Renderer::SavePng(const Bitmap& image, const std::string& pngPath) {
    if (!image.IsValid()) {
        SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "renderer: no picture to save as %s", pngPath.c_str());
        return false;
    }
    // SDL only reads the pixels; the surface does not own them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface != nullptr && IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!saved)
        SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "renderer: cannot save %s: %s", pngPath.c_str(), IMG_GetError());
    // SDL_FreeSurface accepts null, so a surface that could not be made needs no branch of its
    // own.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine

namespace engine {

Bitmap Renderer::LoadPng(const std::string& pngPath) {
    SDL_Surface* loaded = IMG_Load(pngPath.c_str());
    if (loaded == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "renderer: cannot load %s: %s", pngPath.c_str(), IMG_GetError());
        return {};
    }
    // Whatever layout the file had, palette images included, the pixels become RGBA32, the layout
    // that CreateTexture and SavePng read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "renderer: cannot convert %s: %s", pngPath.c_str(),
                     SDL_GetError());
        return {};
    }
    Bitmap image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Copied row by row, because the surface's pitch may be larger than the row's pixels while the
    // Bitmap has no gaps.
    for (int y = 0; y < rgba->h; ++y) {
        std::copy_n(pixels + static_cast<std::size_t>(y) * rgba->pitch, rowBytes,
                    image.rgba.data() + y * rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine

namespace engine {

// Works out where the kept commands of the last frame land in output pixels, in drawing order.
// Nothing is drawn or read back.
std::vector<DrawnQuad> Renderer::LastFrameQuads() const {
    const detail::RendererState& s = *m_state;
    std::vector<DrawnQuad> quads;
    for (std::size_t i = 0; i < s.frame.Size(); ++i) {
        const DrawCommand& command = s.frame.Sorted(i);
        bool axisAligned = false;
        const detail::Quad q = detail::BuildQuad(command, s.frameView, axisAligned);
        // The box starts at the first corner and grows over all of them, so a rotated quad is
        // given as the upright box around it.
        float left = q.p[0].x, right = q.p[0].x, top = q.p[0].y, bottom = q.p[0].y;
        for (const Vec2& p : q.p) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const SDL_Rect clip = detail::ClipFor(s.frame, command.clip, s.frameView, s.frameViewport);
        // Edges are cut to whole pixels and to the clip. A quad from 10.7 to 20.9 becomes 10 to
        // 20; with a clip starting at 12 it is x 12 and width 8.
        const int x0 = std::max(static_cast<int>(left), clip.x);
        const int y0 = std::max(static_cast<int>(top), clip.y);
        const int x1 = std::min(static_cast<int>(right), clip.x + clip.w);
        const int y1 = std::min(static_cast<int>(bottom), clip.y + clip.h);
        // Quads with nothing left inside the clip are left out, so a position in the result need
        // not be the position in the frame.
        if (x1 <= x0 || y1 <= y0) continue;
        DrawnQuad quad;
        quad.output = {x0, y0, x1 - x0, y1 - y0};
        quad.r = command.color.r;
        quad.g = command.color.g;
        quad.b = command.color.b;
        quad.a = command.color.a;
        // Without a live texture the quad keeps its default texture and source, but is still
        // listed with its color.
        if (command.texture >= 0 && s.TextureAt(command.texture) != nullptr) {
            const detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(command.texture)];
            // Rounding, not cutting, recovers the texel when the float product falls just short,
            // such as 127.9999 for 128.
            const auto texel = [](float t, int size) { return static_cast<int>(std::lround(t * size)); };
            // A mirrored quad has u0 greater than u1, so the smaller is taken as the start. With
            // .5 and .25 on a 512 wide texture, the source begins at 128 and is 128 wide.
            const int u0 = texel(std::min(command.u0, command.u1), slot.width);
            const int u1 = texel(std::max(command.u0, command.u1), slot.width);
            const int v0 = texel(std::min(command.v0, command.v1), slot.height);
            const int v1 = texel(std::max(command.v0, command.v1), slot.height);
            quad.texture = {command.texture};
            quad.source = {u0, v0, u1 - u0, v1 - v0};
        }
        quads.push_back(quad);
    }
    return quads;
}

std::size_t Renderer::BakedPictureBytes() const {
    return m_state->variantBytes;
}

Bitmap Renderer::TexturePixels(TextureId texture) const {
    const detail::RendererState& s = *m_state;
    // Only the software renderer's textures are made streaming and so can be locked. Render
    // targets cannot; ReadPixels serves those.
    if (s.TextureAt(texture.index) == nullptr || s.kind != RendererKind::Software) return {};
    const detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(texture.index)];
    if (slot.isTarget) return {};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.texture, nullptr, &pixels, &pitch) != 0) return {};
    Bitmap image;
    image.width = slot.width;
    image.height = slot.height;
    image.rgba.resize(static_cast<std::size_t>(slot.width) * slot.height * 4);
    // The source layout is fixed as ARGB because the software textures are created in it, both
    // from surfaces and from pixel files.
    SDL_ConvertPixels(slot.width, slot.height, SDL_PIXELFORMAT_ARGB8888, pixels, pitch,
                      SDL_PIXELFORMAT_RGBA32, image.rgba.data(), slot.width * 4);
    SDL_UnlockTexture(slot.texture);
    return image;
}

}  // namespace engine
