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
    std::string path;    // empty for created textures and targets
    int32_t atlas = -1;  // the atlas whose picture this is; its slot stays while the picture is freed
};

// An atlas known by its description. Its frames point at its picture's texture slot, which holds no
// texture while the picture is not loaded.
struct AtlasSlot {
    std::string jsonPath;
    std::string name;  // the description's file name without its extension
    int32_t texture = -1;
    bool reportedUnloaded = false;  // a draw of a frame while unloaded has been logged
};

// A picture made once from a region of a texture as it is drawn (size, mirroring, tint), so that the
// software renderer copies it pixel for pixel instead of scaling or tinting it in every frame.
// Variants nobody has drawn for a while are freed.
struct VariantKey {
    int32_t texture = -1;
    RectI source;
    int width = 0, height = 0;
    uint32_t tint = 0xffffff;  // 0xRRGGBB
    uint8_t flips = 0;         // 1: left-right, 2: top-bottom

    bool operator==(const VariantKey&) const = default;
};

struct VariantKeyHash {
    std::size_t operator()(const VariantKey& k) const;
};

struct Variant {
    SDL_Texture* texture = nullptr;  // null when it could not be made, or when it is `solid`
    bool opaque = false;             // then copied without blending where it is drawn unfaded
    bool solid = false;              // one opaque colour: filled with `colour` instead of copied
    uint32_t colour = 0;             // 0xAARRGGBB, tinted as drawn
    std::size_t bytes = 0;
    uint64_t lastUsed = 0;  // frame number
};

// Keys asked for once, by the frame they were asked in; a fixed table, so asking allocates nothing.
struct VariantRequest {
    VariantKey key;
    uint64_t frame = 0;
};
inline constexpr std::size_t kVariantRequestSlots = 512;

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
    std::vector<AtlasSlot> atlases;
    std::unordered_map<std::string, SpriteFrame, StringHash, std::equal_to<>> sprites;

    DrawList frame;
    DrawList pass;  // the open render-target pass
    Color frameClear{0, 0, 0, 1};
    ViewTransform frameView;  // design space to output pixels in the last frame
    RectI frameViewport;
    int32_t passTarget = -1;
    Color passClear{0, 0, 0, 0};
    ViewTransform passView;
    int32_t captureTarget = -1;  // design-sized target for window-mode screenshots

    std::string lastError;

    std::unordered_map<VariantKey, Variant, VariantKeyHash> variants;
    std::vector<VariantRequest> variantRequests = std::vector<VariantRequest>(kVariantRequestSlots);
    std::size_t variantBytes = 0;
    std::size_t bakedThisFrame = 0;  // pixels
    uint64_t frameNumber = 0;
    uint32_t outputFormat = 0;  // SDL pixel format of the window surface or the headless surface

    std::vector<BatchVertex> vertices;
    bool drawingToOutput = false;  // the list being drawn goes to the window or headless surface
    std::vector<int32_t> indices;

    DrawList& ActiveList() { return passTarget >= 0 ? pass : frame; }
    SDL_Texture* TextureAt(int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) return nullptr;
        return textures[static_cast<std::size_t>(index)].texture;
    }
    TextureSlot* SlotAt(int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) return nullptr;
        return &textures[static_cast<std::size_t>(index)];
    }
};

// A new texture slot (the texture may be null: an atlas picture not loaded yet).
int32_t AddSlot(RendererState& state, SDL_Texture* texture, int width, int height, bool isTarget,
                std::string path);
// A texture of the surface's pixels in the layout the renderer draws fastest.
SDL_Texture* TextureFromSurface(RendererState& state, SDL_Surface* surface);
// Frees an atlas's picture; its frames stay known and are skipped where drawn until it is loaded.
void FreeAtlasPicture(RendererState& state, AtlasSlot& atlas);
// Logs, once until the atlas is loaded again, that a frame of an atlas whose picture is not loaded
// was drawn (and skipped). Nothing for other textures.
void ReportUnloadedAtlas(RendererState& state, int32_t texture);

// Logs a problem and keeps it as the renderer's last error.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void ReportError(RendererState& state, const char* format, ...);

// The variant of `key`; nullptr while there is none. A variant is made when the same key is asked
// for in two frames running, so a picture whose size changes in every frame (an animation) is
// drawn the plain way and costs no baking.
const Variant* FindOrBakeVariant(RendererState& state, const VariantKey& key);
// Frees the variants not drawn for a while (and the oldest while they hold too much memory); once
// a frame, before drawing it.
void TrimVariants(RendererState& state);
void DestroyVariantsOf(RendererState& state, int32_t texture);
void DestroyAllVariants(RendererState& state);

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
// The same on the software renderer: rectangles copied pixel for pixel from variants, solid
// blended rectangles, faded and turned pictures drawn straight into the output surface.
void DrawSortedListSoftware(RendererState& state, const DrawList& list, const ViewTransform& view,
                            const RectI& viewport);

}  // namespace engine::detail
