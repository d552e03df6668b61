#pragma once

// Private to the renderer's .cpp files. SDL types are only declared here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/letterbox.h"
#include "engine/render_types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::detail {

struct TextureSlot {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool isTarget = false;
    std::string path;       // empty for created textures and targets
    int32_t mirrored = -1;  // slot of a left-right mirrored copy (software renderer only)
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Vertex layout handed to SDL_RenderGeometryRaw with explicit strides.
struct BatchVertex {
    float x = 0, y = 0;
    PackedColor color;
    float u = 0, v = 0;
};

struct RendererState {
    RendererConfig config;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless output
    bool videoStarted = false;
    // Fullscreen is a borderless window over the whole display; `windowed` is where the window
    // was before, to go back to.
    bool fullscreen = false;
    SDL_Rect windowed{0, 0, 0, 0};
    RendererKind kind = RendererKind::None;
    std::string driverName;

    std::vector<TextureSlot> textures;
    std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>> texturesByPath;
    std::vector<std::string> atlasPaths;
    std::unordered_map<std::string, SpriteFrame, StringHash, std::equal_to<>> sprites;

    DrawList frame;
    DrawList pass;  // the open render-target pass
    Color frameClear{0, 0, 0, 1};
    int32_t passTarget = -1;
    Color passClear{0, 0, 0, 0};
    ViewTransform passView;
    int32_t captureTarget = -1;  // design-sized target for window-mode screenshots

    std::string lastError;

    std::vector<BatchVertex> vertices;
    std::vector<int32_t> indices;

    DrawList& ActiveList() { return passTarget >= 0 ? pass : frame; }
    SDL_Texture* TextureAt(int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) return nullptr;
        return textures[static_cast<std::size_t>(index)].texture;
    }
};

// Logs a problem and keeps it as the renderer's last error.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void ReportError(RendererState& state, const char* format, ...);

// Creates the window and renderer (or the headless surface and renderer).
bool CreateBackend(RendererState& state);
void DestroyBackend(RendererState& state);

// Draws the sorted frame through the letterbox onto the current SDL target, which is
// outputW x outputH, with black bars around the frame's clear colour.
void DrawFrame(RendererState& state, const Letterbox& box, int outputW, int outputH);

// Draws a sorted list onto the current SDL target through `view`, clipped to `viewport`
// (output pixels). Consecutive commands with the same texture and clip go in one call.
void DrawSortedList(RendererState& state, const DrawList& list, const ViewTransform& view,
                    const RectI& viewport);

}  // namespace engine::detail
