// Renderer set-up and the frame: submission, sorting, letterboxed drawing, presenting.

#include "engine/renderer.h"

#include <SDL.h>

#include <cstdarg>
#include <utility>

#include "engine/letterbox.h"
#include "engine/renderer_state.h"

namespace engine {
namespace {

// Blending is off for the fill, so a translucent clear colour replaces the old pixels instead of
// mixing with them; it goes back on for the draws that follow.
void FillViewport(SDL_Renderer* renderer, const Letterbox& box, const Color& clear) {
    const PackedColor c = PackColor(clear);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_Rect area{box.offsetX, box.offsetY, box.width, box.height};
    SDL_RenderFillRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace

namespace detail {

// Text past 1023 characters is cut to fit the buffer. The finished message is logged through "%s"
// so that a percent sign inside it is not read as a format again.
void ReportError(RendererState& state, const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    SDL_vsnprintf(message, sizeof message, format, args);
    va_end(args);
    SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "%s", message);
    state.lastError = message;
}

// Black bars around the design area, the clear colour over it, then the sorted frame
// mapped through the letterbox.
void DrawFrame(RendererState& state, const Letterbox& box, int outputW, int outputH) {
    const bool bars = box.offsetX != 0 || box.offsetY != 0 || box.width != outputW || box.height != outputH;
    // A box covering the whole output needs no clear, as FillViewport paints every pixel. A 1080 x
    // 1920 box at x = 60 in a 1200 x 1920 output does: 60 columns on either side would keep old
    // pixels.
    if (bars || box.scale <= 0) {
        SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
        SDL_RenderClear(state.renderer);
    }
    // With no usable scale the output is just black, and the view and viewport of the previous
    // frame stay recorded.
    if (box.scale <= 0) return;
    FillViewport(state.renderer, box, state.frameClear);
    const ViewTransform view{box.scale, box.scale, static_cast<float>(box.offsetX),
                             static_cast<float>(box.offsetY)};
    state.frameView = view;
    state.frameViewport = RectI{box.offsetX, box.offsetY, box.width, box.height};
    DrawSortedList(state, state.frame, view, state.frameViewport);
}

}  // namespace detail

Renderer::Renderer() : m_state(std::make_unique<detail::RendererState>()) {}

Renderer::~Renderer() {
    Shutdown();
}

// May be called again: the old resources are released first, so even a refused config leaves the
// renderer shut down. The sizes are checked before the state is replaced.
bool Renderer::Init(const RendererConfig& config) {
    Shutdown();
    // A window size of 0 passes, since the config uses it to ask for a chosen size; a design size
    // of 0 does not.
    if (config.designWidth <= 0 || config.designHeight <= 0 || config.windowWidth < 0 ||
        config.windowHeight < 0) {
        detail::ReportError(*m_state, "renderer: design and window sizes must be positive");
        return false;
    }
    m_state = std::make_unique<detail::RendererState>();
    detail::RendererState& s = *m_state;
    s.config = config;
    s.frame = DrawList(config.commandCapacity);
    s.pass = DrawList(config.commandCapacity);
    // A quad takes four vertices and six indices (two triangles), so 4096 commands reserve 16384
    // and 24576.
    s.vertices.reserve(config.commandCapacity * 4);
    s.indices.reserve(config.commandCapacity * 6);
    return detail::CreateBackend(s);
}

// Textures go before the backend because SDL frees a renderer's textures along with it, which
// would leave these handles dangling. Pointers are nulled and tables emptied, so a second call
// finds no textures to destroy.
void Renderer::Shutdown() {
    if (!m_state) return;
    detail::DestroyAllVariants(*m_state);
    for (detail::TextureSlot& slot : m_state->textures) {
        if (slot.texture != nullptr) SDL_DestroyTexture(slot.texture);
        slot.texture = nullptr;
    }
    detail::DestroyBackend(*m_state);
    m_state->textures.clear();
    m_state->texturesByPath.clear();
    m_state->atlases.clear();
    m_state->sprites.clear();
    m_state->frame.Clear();
    m_state->pass.Clear();
    m_state->passTarget = -1;
    m_state->captureTarget = -1;
}

bool Renderer::IsReady() const {
    return m_state->renderer != nullptr;
}
RendererKind Renderer::Kind() const {
    return m_state->kind;
}
const std::string& Renderer::DriverName() const {
    return m_state->driverName;
}
const std::string& Renderer::LastError() const {
    return m_state->lastError;
}
bool Renderer::IsHeadless() const {
    return m_state->config.mode == RenderMode::Headless;
}
int Renderer::DesignWidth() const {
    return m_state->config.designWidth;
}
int Renderer::DesignHeight() const {
    return m_state->config.designHeight;
}

// Only stores the colour; the output is untouched until EndFrame.
void Renderer::BeginFrame(Color clear) {
    m_state->frame.Clear();
    m_state->frameClear = clear;
}

// Turns the frame's texel rectangle into 0..1 texture coordinates: x = 64, w = 32 in a texture 256
// wide gives u0 = 0.25 and u1 = 0.375. Mirroring swaps the coordinates and leaves the corners
// alone. A texture without a known size is reported and nothing is queued.
void Renderer::DrawQuad(const SpriteFrame& frame, std::span<const Vec2, 4> corners, Color color, bool flipX,
                        bool flipY, int32_t sortKey) {
    int width = 0;
    int height = 0;
    if (!TextureSize(frame.texture, width, height)) {
        detail::ReportUnloadedAtlas(*m_state, frame.texture.index);
        return;
    }
    DrawCommand command;
    std::copy(corners.begin(), corners.end(), command.corners);
    command.u0 = static_cast<float>(frame.source.x) / static_cast<float>(width);
    command.v0 = static_cast<float>(frame.source.y) / static_cast<float>(height);
    command.u1 = static_cast<float>(frame.source.x + frame.source.w) / static_cast<float>(width);
    command.v1 = static_cast<float>(frame.source.y + frame.source.h) / static_cast<float>(height);
    if (flipX) std::swap(command.u0, command.u1);
    if (flipY) std::swap(command.v0, command.v1);
    command.color = PackColor(color);
    command.texture = frame.texture.index;
    command.sortKey = sortKey;
    m_state->ActiveList().Add(command);
}

void Renderer::DrawRect(std::span<const Vec2, 4> corners, Color color, int32_t sortKey) {
    DrawCommand command;
    std::copy(corners.begin(), corners.end(), command.corners);
    command.color = PackColor(color);
    command.sortKey = sortKey;
    m_state->ActiveList().Add(command);
}

void Renderer::SetClipRect(const RectF& designRect) {
    m_state->ActiveList().SetClip(designRect);
}
void Renderer::ClearClipRect() {
    m_state->ActiveList().ClearClip();
}

// The frame list is sorted here but not emptied; it lasts until the next BeginFrame.
void Renderer::EndFrame() {
    detail::RendererState& s = *m_state;
    if (s.renderer == nullptr) return;
    s.frame.Sort();
    int drawableW = 0;
    int drawableH = 0;
    // SDL reports the size of the bound target, if there is one, so the output itself has to be
    // selected before it is measured.
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_GetRendererOutputSize(s.renderer, &drawableW, &drawableH);
    const Letterbox box = ComputeLetterbox(drawableW, drawableH, s.config.designWidth, s.config.designHeight);
    ++s.frameNumber;
    detail::TrimVariants(s);
    s.drawingToOutput = true;
    detail::DrawFrame(s, box, drawableW, drawableH);
    s.drawingToOutput = false;
    if (s.window != nullptr) {
        SDL_RenderPresent(s.renderer);
    } else {
        // With no window there is nothing to present, but SDL batches its draws; the flush carries
        // them out so the surface holds the finished frame.
        SDL_RenderFlush(s.renderer);
    }
}

// Fullscreen covers the window's display with a borderless window rather than asking for SDL's
// desktop fullscreen: without a window manager that request reports the display's size while the
// window keeps its own, and the frame is then laid out for a surface it is not drawn on.
bool Renderer::ToggleFullscreen() {
    // False means windowed, whether the window just left fullscreen, the change failed or there is
    // no window.
    detail::RendererState& s = *m_state;
    SDL_Window* window = s.window;
    if (window == nullptr) return false;
    if (s.fullscreen) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, s.windowed.w, s.windowed.h);
        SDL_SetWindowPosition(window, s.windowed.x, s.windowed.y);
        s.fullscreen = false;
        return false;
    }
    SDL_Rect display;
    const int index = SDL_GetWindowDisplayIndex(window);
    // The display is queried before anything changes, so a failure leaves the window as it was.
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
        detail::ReportError(s, "renderer: cannot change fullscreen: %s", SDL_GetError());
        return false;
    }
    // Saved before the window is altered: leaving fullscreen and WindowPlace both rely on this
    // rectangle.
    SDL_GetWindowPosition(window, &s.windowed.x, &s.windowed.y);
    SDL_GetWindowSize(window, &s.windowed.w, &s.windowed.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
    s.fullscreen = true;
    return true;
}

// In fullscreen the window's own geometry is the display's, so the saved rectangle is given
// instead.
WindowRect Renderer::WindowPlace() const {
    const detail::RendererState& s = *m_state;
    if (s.window == nullptr) return {};
    if (s.fullscreen) return {s.windowed.x, s.windowed.y, s.windowed.w, s.windowed.h};
    WindowRect place;
    SDL_GetWindowPosition(s.window, &place.x, &place.y);
    SDL_GetWindowSize(s.window, &place.w, &place.h);
    return place;
}

Vec2 Renderer::WindowToDesignPoint(Vec2 windowPoint) const {
    const detail::RendererState& s = *m_state;
    const int designW = s.config.designWidth;
    const int designH = s.config.designHeight;
    if (s.window == nullptr || s.renderer == nullptr) {
        // Without a window, the design size stands in for the window and drawable sizes alike, so
        // no scaling or bars come into play.
        return WindowToDesign(windowPoint, designW, designH, designW, designH, designW, designH);
    }
    int windowW = 0;
    int windowH = 0;
    int drawableW = 0;
    int drawableH = 0;
    // Pointer positions are in window units while the letterbox is laid out in drawable pixels; on
    // a high-density display the two sizes can differ, so both are passed.
    SDL_GetWindowSize(s.window, &windowW, &windowH);
    SDL_GetRendererOutputSize(s.renderer, &drawableW, &drawableH);
    return WindowToDesign(windowPoint, windowW, windowH, drawableW, drawableH, designW, designH);
}

}  // namespace engine
