// Textures, atlases and render targets.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/atlas_format.h"
#include "engine/pixel_file.h"
#include "engine/renderer.h"
#include "engine/renderer_state.h"

namespace engine {
namespace detail {

// Keeps textures, atlas pictures and render targets in one list of slots, and the ids handed out
// are indexes into it. Pictures from files or memory become textures through TextureFromSurface
// and are then given a slot here. Destroying empties a slot but leaves it in the list, so the
// other ids keep their meaning. Sprites are names for frames on these textures. Drawing into a
// target is a pass: BeginTarget opens it, commands collect in the state's pass list, and EndTarget
// sorts and draws them.
int32_t AddSlot(RendererState& state, SDL_Texture* texture, int width, int height, bool isTarget,
                std::string path) {
    // An atlas is registered with a null texture and has its blend mode set when its picture is
    // loaded.
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    state.textures.push_back({texture, width, height, isTarget, std::move(path)});
    return static_cast<int32_t>(state.textures.size() - 1);
}

// A texture of the surface's pixels. On the software renderer it is kept in the output's pixel
// layout (ARGB) and streaming, so that copies need no conversion and the renderer can reach its
// pixels to bake variants; on an accelerated renderer it is a plain static texture.
SDL_Texture* TextureFromSurface(RendererState& state, SDL_Surface* surface) {
    if (state.kind != RendererKind::Software) return SDL_CreateTextureFromSurface(state.renderer, surface);
    SDL_Texture* texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    const bool filled = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0 &&
                        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    // A non-null pointer shows that the lock succeeded, so the texture is unlocked even when the
    // conversion failed.
    if (pixels != nullptr) SDL_UnlockTexture(texture);
    if (!filled) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace detail

namespace {

// A texture of a decoded picture, registered under its path; takes the surface.
TextureId AddLoadedTexture(detail::RendererState& s, const std::string& path, SDL_Surface* surface) {
    // A failed IMG_Load arrives here as null, so LoadTexture can pass its result on unchecked.
    if (surface == nullptr) {
        detail::ReportError(s, "renderer: cannot load texture %s: %s", path.c_str(), IMG_GetError());
        return {};
    }
    SDL_Texture* texture = detail::TextureFromSurface(s, surface);
    if (texture == nullptr) {
        detail::ReportError(s, "renderer: cannot create texture from %s: %s", path.c_str(), SDL_GetError());
        SDL_FreeSurface(surface);
        return {};
    }
    // The size is read before the surface is freed on the next line; the texture has its own copy
    // of the pixels.
    const int32_t index = detail::AddSlot(s, texture, surface->w, surface->h, false, path);
    SDL_FreeSurface(surface);
    s.texturesByPath.emplace(path, index);
    return {index};
}

}  // namespace

TextureId Renderer::LoadTexture(const std::string& path) {
    detail::RendererState& s = *m_state;
    // A known path is answered before the renderer is checked, so no file is read twice. The path
    // may be that of a registered atlas image, and then the id names the atlas's slot even while
    // its picture is not loaded.
    if (const auto known = s.texturesByPath.find(path); known != s.texturesByPath.end())
        return {known->second};
    if (s.renderer == nullptr) return {};
    return AddLoadedTexture(s, path, IMG_Load(path.c_str()));
}

// The pointer leads to the stored frame itself, so a later SetSprite on that name changes what it
// shows. Null means the name is unknown.
const SpriteFrame* Renderer::FindSprite(std::string_view name) const {
    const auto it = m_state->sprites.find(name);
    return it == m_state->sprites.end() ? nullptr : &it->second;
}

bool Renderer::SetSprite(std::string_view name, const SpriteFrame& frame) {
    detail::RendererState& s = *m_state;
    // A sprite may be set only on a texture that is alive now, so a frame of an unloaded atlas is
    // refused.
    if (name.empty() || s.TextureAt(frame.texture.index) == nullptr) return false;
    const auto it = s.sprites.find(name);
    if (it == s.sprites.end()) {
        s.sprites.emplace(std::string(name), frame);
        return true;
    }
    // Atlas frames belong to textures loaded from a file; only made ones may be replaced.
    const detail::TextureSlot* owner = s.SlotAt(it->second.texture.index);
    // An atlas's frames are protected even while its picture is unloaded, and so are frames on a
    // live texture with a path. A slot emptied by DestroyTexture has neither atlas nor texture, so
    // a name left on it may be given a new frame.
    if (owner != nullptr && (owner->atlas >= 0 || (owner->texture != nullptr && !owner->path.empty()))) {
        detail::ReportError(s, "renderer: sprite \"%.*s\" belongs to an atlas; not replaced",
                            static_cast<int>(name.size()), name.data());
        return false;
    }
    it->second = frame;
    return true;
}

// The pixels are copied into the texture, so the Bitmap may be changed or dropped afterwards. An
// invalid image or a missing renderer gives an invalid id.
TextureId Renderer::CreateTexture(const Bitmap& image) {
    detail::RendererState& s = *m_state;
    if (s.renderer == nullptr || !image.IsValid()) return {};
    // SDL only reads the pixels; the surface does not own them.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = view != nullptr ? detail::TextureFromSurface(s, view) : nullptr;
    SDL_FreeSurface(view);
    if (texture == nullptr) {
        detail::ReportError(s, "renderer: cannot create a %dx%d texture: %s", image.width, image.height,
                            SDL_GetError());
        return {};
    }
    // The empty path marks the texture as made in memory, which is what lets SetSprite replace
    // sprites on it.
    return {detail::AddSlot(s, texture, image.width, image.height, false, {})};
}

// A dead or unknown id is ignored, so destroying twice does nothing the second time.
void Renderer::DestroyTexture(TextureId texture) {
    detail::RendererState& s = *m_state;
    if (s.TextureAt(texture.index) == nullptr) return;
    detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(texture.index)];
    // An atlas texture loses only its picture. The slot has to survive, because the atlas and its
    // sprites refer to it and the picture may be loaded again.
    if (slot.atlas >= 0) {
        detail::FreeAtlasPicture(s, s.atlases[static_cast<std::size_t>(slot.atlas)]);
        return;
    }
    detail::DestroyVariantsOf(s, texture.index);
    SDL_DestroyTexture(slot.texture);
    // Once the path is forgotten, the next LoadTexture reads the file again instead of returning
    // this empty slot.
    if (!slot.path.empty()) s.texturesByPath.erase(slot.path);
    // Comes last, as it also clears the path used just above. AddSlot appends, so this index is
    // not given to another texture.
    slot = {};
}

// On false, width and height are left as they were.
bool Renderer::TextureSize(TextureId texture, int& width, int& height) const {
    const detail::RendererState& s = *m_state;
    if (s.TextureAt(texture.index) == nullptr) return false;
    const detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(texture.index)];
    width = slot.width;
    height = slot.height;
    return true;
}

// A 64x32 texture gives the source 0, 0, 64, 32, a draw size of 64 by 32 and a pivot halfway along
// both sides.
SpriteFrame Renderer::WholeTextureFrame(TextureId texture) const {
    int width = 0;
    int height = 0;
    if (!TextureSize(texture, width, height)) return {};
    return {
        texture, {0, 0, width, height}, {.5f, .5f}, {static_cast<float>(width), static_cast<float>(height)}};
}

RenderTargetId Renderer::CreateRenderTarget(int width, int height) {
    detail::RendererState& s = *m_state;
    if (s.renderer == nullptr || width <= 0 || height <= 0) return {};
    SDL_Texture* texture =
        SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        detail::ReportError(s, "renderer: cannot create a %dx%d render target: %s", width, height,
                            SDL_GetError());
        return {};
    }
    return {detail::AddSlot(s, texture, width, height, true, {})};
}

void Renderer::DestroyRenderTarget(RenderTargetId target) {
    // The target of the open pass is kept, because EndTarget still has to draw into it.
    if (!TargetTexture(target).IsValid() || target.index == m_state->passTarget) return;
    DestroyTexture(TextureId{target.index});
}

// Target ids and texture ids index the same list, so the isTarget check is what turns away the
// index of an ordinary texture. The other target methods use this as their test for a live target.
TextureId Renderer::TargetTexture(RenderTargetId target) const {
    const detail::RendererState& s = *m_state;
    if (s.TextureAt(target.index) == nullptr || !s.textures[static_cast<std::size_t>(target.index)].isTarget)
        return {};
    return {target.index};
}

bool Renderer::BeginTarget(RenderTargetId target, Color clear, const ViewTransform& view) {
    detail::RendererState& s = *m_state;
    // Passes do not nest: a second BeginTarget before EndTarget is refused and the open pass stays
    // as it was.
    if (s.passTarget >= 0 || !TargetTexture(target).IsValid()) {
        detail::ReportError(s, "renderer: BeginTarget needs a live target and no open pass");
        return false;
    }
    // Nothing is drawn yet; the clear color and view are only kept for EndTarget.
    s.pass.Clear();
    s.passTarget = target.index;
    s.passClear = clear;
    s.passView = view;
    return true;
}

void Renderer::EndTarget() {
    detail::RendererState& s = *m_state;
    // Without an open pass there is nothing to do, so a call after a refused BeginTarget is
    // harmless when no other pass is open.
    if (s.passTarget < 0) return;
    const detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(s.passTarget)];
    s.pass.Sort();
    // The target has to be set before the clear, which would otherwise wipe the output.
    // SDL_RenderClear uses the current draw color, hence the call before it.
    SDL_SetRenderTarget(s.renderer, slot.texture);
    const PackedColor c = PackColor(s.passClear);
    SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(s.renderer);
    s.drawingToOutput = false;
    detail::DrawSortedList(s, s.pass, s.passView, RectI{0, 0, slot.width, slot.height});
    // Drawing returns to the default target, and the emptied list and -1 allow the next
    // BeginTarget.
    SDL_SetRenderTarget(s.renderer, nullptr);
    s.pass.Clear();
    s.passTarget = -1;
}

}  // namespace engine
