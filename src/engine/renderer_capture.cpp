// Reading pixels back: render targets, the last frame, PNG files.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/renderer.h"
#include "engine/renderer_state.h"

namespace engine {
namespace {

// Reads the renderer's current target, which must be width x height.
Bitmap ReadCurrentTarget(detail::RendererState& s, int width, int height) {
    Bitmap image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) !=
        0) {
        detail::ReportError(s, "renderer: cannot read pixels back: %s", SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace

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
    SDL_SetRenderTarget(s.renderer, s.textures[static_cast<std::size_t>(s.captureTarget)].texture);
    s.drawingToOutput = false;
    detail::DrawFrame(s, Letterbox{1.0f, 0, 0, designW, designH}, designW, designH);
    Bitmap image = ReadCurrentTarget(s, designW, designH);
    SDL_SetRenderTarget(s.renderer, nullptr);
    return image;
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
    const Bitmap image = CaptureFrame();
    return image.IsValid() && SavePng(image, pngPath);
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
    for (int y = 0; y < rgba->h; ++y) {
        std::copy_n(pixels + static_cast<std::size_t>(y) * rgba->pitch, rowBytes,
                    image.rgba.data() + y * rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
