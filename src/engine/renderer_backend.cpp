// Window, SDL renderer and headless surface creation, and the choice between the
// accelerated and the software renderer.

#include <SDL.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/renderer_state.h"

#if defined(_WIN32)
#define VF_GL_CALL __stdcall
#else
#define VF_GL_CALL
#endif

namespace engine::detail {
namespace {

constexpr unsigned kGlRendererString = 0x1F01;  // GL_RENDERER

// Mesa's llvmpipe and its kin present themselves as accelerated OpenGL but rasterise on
// the CPU, where SDL's own software renderer is several times faster and far smaller.
bool IsCpuOpenGl() {
    if (SDL_GL_GetCurrentContext() == nullptr) return false;
    using GetString = const unsigned char*(VF_GL_CALL*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRendererString));
    if (name == nullptr) return false;
    constexpr std::array<const char*, 4> kCpuRasterisers = {"llvmpipe", "softpipe", "SwiftShader",
                                                            "Software Rasterizer"};
    for (const char* word : kCpuRasterisers) {
        if (std::strstr(name, word) != nullptr) return true;
    }
    return false;
}

bool RunsOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    const std::string_view name = info.name != nullptr ? info.name : "";
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || name == "software") return true;
    if (name.starts_with("opengl")) return IsCpuOpenGl();
    return false;
}

// The usable area of every display: the screen less the panels the desktop keeps.
std::vector<WindowRect> UsableDisplays() {
    std::vector<WindowRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

WindowRect WindowPlaceFor(const RendererConfig& config) {
    if (config.windowWidth > 0 && config.windowHeight > 0)
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.windowWidth, config.windowHeight};
    const std::vector<WindowRect> displays = UsableDisplays();
    return PlaceWindow(config.storedWindow, displays, config.designWidth, config.designHeight);
}

// Whether the machine has a graphics device to accelerate with. On Linux a GPU shows as a node under
// /dev/dri; without one, trying OpenGL would only load a CPU rasteriser (and keep its driver in
// memory) before falling back to the software renderer anyway.
bool MayHaveGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
#else
    return true;
#endif
}

SDL_Window* OpenWindow(RendererState& state) {
    const RendererConfig& config = state.config;
    const WindowRect place = WindowPlaceFor(config);
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.w, place.h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) ReportError(state, "renderer: cannot open a window: %s", SDL_GetError());
    return window;
}

bool CreateHeadless(RendererState& state) {
    state.surface = SDL_CreateRGBSurfaceWithFormat(0, state.config.designWidth, state.config.designHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
    if (state.surface == nullptr) {
        ReportError(state, "renderer: cannot create the offscreen surface: %s", SDL_GetError());
        return false;
    }
    state.renderer = SDL_CreateSoftwareRenderer(state.surface);
    state.kind = RendererKind::Software;
    return state.renderer != nullptr;
}

bool CreateWindowed(RendererState& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportError(state, "renderer: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    state.videoStarted = true;
    state.window = OpenWindow(state);
    if (state.window == nullptr) return false;
    if (!state.config.forceSoftware && MayHaveGpu()) {
        state.renderer =
            SDL_CreateRenderer(state.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (state.renderer != nullptr && !RunsOnCpu(state.renderer)) {
            state.kind = RendererKind::Accelerated;
            return true;
        }
        if (state.renderer != nullptr) SDL_DestroyRenderer(state.renderer);
        state.renderer = nullptr;
        // The attempt may have turned the window into an OpenGL one; start from a plain one.
        SDL_DestroyWindow(state.window);
        state.window = OpenWindow(state);
        if (state.window == nullptr) return false;
    }
    // Without this SDL may present the software frame through an OpenGL texture, which on
    // a CPU rasteriser costs both time and memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    state.renderer = SDL_CreateRenderer(state.window, -1, SDL_RENDERER_SOFTWARE);
    state.kind = RendererKind::Software;
    return state.renderer != nullptr;
}

}  // namespace

bool CreateBackend(RendererState& state) {
    const bool made =
        state.config.mode == RenderMode::Headless ? CreateHeadless(state) : CreateWindowed(state);
    if (!made || state.renderer == nullptr) {
        if (state.renderer == nullptr)
            ReportError(state, "renderer: cannot create a renderer: %s", SDL_GetError());
        DestroyBackend(state);
        return false;
    }
    if (state.window != nullptr) SDL_RenderSetVSync(state.renderer, state.config.vsync ? 1 : 0);
    SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    state.driverName =
        SDL_GetRendererInfo(state.renderer, &info) == 0 && info.name != nullptr ? info.name : "";
    SDL_Log("renderer: %s (%s)", state.driverName.c_str(),
            state.kind == RendererKind::Accelerated ? "accelerated" : "software");
    return true;
}

void DestroyBackend(RendererState& state) {
    if (state.renderer != nullptr) SDL_DestroyRenderer(state.renderer);
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    if (state.surface != nullptr) SDL_FreeSurface(state.surface);
    if (state.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.renderer = nullptr;
    state.window = nullptr;
    state.surface = nullptr;
    state.videoStarted = false;
    state.kind = RendererKind::None;
    state.driverName.clear();
}

}  // namespace engine::detail
