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
namespace {

int32_t AddSlot(detail::RendererState& state, SDL_Texture* texture, int width, int height, bool isTarget,
                std::string path) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    state.textures.push_back({texture, width, height, isTarget, std::move(path)});
    return static_cast<int32_t>(state.textures.size() - 1);
}

// A texture of the surface's pixels. On the software renderer it is kept in the output's pixel
// layout (ARGB) and streaming, so that copies need no conversion and the renderer can reach its
// pixels to bake variants; on an accelerated renderer it is a plain static texture.
SDL_Texture* TextureFromSurface(detail::RendererState& state, SDL_Surface* surface) {
    if (state.kind != RendererKind::Software) return SDL_CreateTextureFromSurface(state.renderer, surface);
    SDL_Texture* texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    const bool filled = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0 &&
                        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (pixels != nullptr) SDL_UnlockTexture(texture);
    if (!filled) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

// A texture of a decoded picture, registered under its path; takes the surface.
TextureId AddLoadedTexture(detail::RendererState& s, const std::string& path, SDL_Surface* surface) {
    if (surface == nullptr) {
        detail::ReportError(s, "renderer: cannot load texture %s: %s", path.c_str(), IMG_GetError());
        return {};
    }
    SDL_Texture* texture = TextureFromSurface(s, surface);
    if (texture == nullptr) {
        detail::ReportError(s, "renderer: cannot create texture from %s: %s", path.c_str(), SDL_GetError());
        SDL_FreeSurface(surface);
        return {};
    }
    const int32_t index = AddSlot(s, texture, surface->w, surface->h, false, path);
    SDL_FreeSurface(surface);
    s.texturesByPath.emplace(path, index);
    return {index};
}

// The picture of `imagePath` from the pixel file beside it, read straight into a new texture;
// -1 when there is no such file (the image is then decoded instead).
int32_t LoadPixelFile(detail::RendererState& s, const std::string& imagePath) {
    const std::string path =
        std::filesystem::path(imagePath).replace_extension(pixel_file::kExtension).string();
    int width = 0;
    int height = 0;
    if (!pixel_file::ReadSize(path, width, height)) return -1;
    const bool software = s.kind == RendererKind::Software;
    SDL_Texture* texture =
        SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888,
                          software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) return -1;
    bool read = false;
    if (software) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            read = pixel_file::ReadPixels(path, width, height, pixels, pitch);
            SDL_UnlockTexture(texture);
        }
    } else {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        read = pixel_file::ReadPixels(path, width, height, pixels.data(), width * 4) &&
               SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4) == 0;
    }
    if (!read) {
        SDL_DestroyTexture(texture);
        return -1;
    }
    const int32_t index = AddSlot(s, texture, width, height, false, imagePath);
    s.texturesByPath.emplace(imagePath, index);
    return index;
}

// An atlas's frames over its picture: the one loaded from its pixel file, else its image loaded now.
AtlasId RegisterAtlas(Renderer& renderer, detail::RendererState& s, const std::string& jsonPath, bool known,
                      bool readable, const AtlasParseResult& parsed, const std::string& imagePath,
                      int32_t image) {
    if (known) {
        const auto at = std::find(s.atlasPaths.begin(), s.atlasPaths.end(), jsonPath);
        return {static_cast<int32_t>(at - s.atlasPaths.begin())};
    }
    if (!readable) {
        detail::ReportError(s, "renderer: cannot read atlas %s", jsonPath.c_str());
        return {};
    }
    for (const std::string& error : parsed.errors) detail::ReportError(s, "atlas %s", error.c_str());
    if (!parsed.ok) return {};
    const TextureId texture = image >= 0 ? TextureId{image} : renderer.LoadTexture(imagePath);
    if (!texture.IsValid()) {
        detail::ReportError(s, "atlas %s: image %s cannot be loaded", jsonPath.c_str(), imagePath.c_str());
        return {};
    }
    int width = 0;
    int height = 0;
    renderer.TextureSize(texture, width, height);
    if (width != parsed.atlas.width || height != parsed.atlas.height) {
        SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "atlas %s: says %dx%d but %s is %dx%d", jsonPath.c_str(),
                    parsed.atlas.width, parsed.atlas.height, imagePath.c_str(), width, height);
    }
    for (const AtlasFrameDesc& desc : parsed.atlas.frames) {
        const SpriteFrame frame{texture, desc.source, desc.pivot, desc.drawSize};
        if (!s.sprites.emplace(desc.name, frame).second) {
            SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO,
                        "atlas %s: frame \"%s\" is already defined by an earlier atlas; kept that one",
                        jsonPath.c_str(), desc.name.c_str());
        }
    }
    s.atlasPaths.push_back(jsonPath);
    return {static_cast<int32_t>(s.atlasPaths.size() - 1)};
}

}  // namespace

TextureId Renderer::LoadTexture(const std::string& path) {
    detail::RendererState& s = *m_state;
    if (const auto known = s.texturesByPath.find(path); known != s.texturesByPath.end())
        return {known->second};
    if (s.renderer == nullptr) return {};
    return AddLoadedTexture(s, path, IMG_Load(path.c_str()));
}

AtlasId Renderer::LoadAtlas(const std::string& jsonPath) {
    return LoadAtlases({&jsonPath, 1}).front();
}

std::vector<AtlasId> Renderer::LoadAtlases(std::span<const std::string> jsonPaths) {
    detail::RendererState& s = *m_state;
    struct Pending {
        AtlasParseResult parsed;
        std::string imagePath;
        int32_t image = -1;  // the texture slot of a picture loaded from its pixel file
        bool known = false;
        bool readable = false;
    };
    std::vector<Pending> pending(jsonPaths.size());
    for (std::size_t i = 0; i < jsonPaths.size(); ++i) {
        const std::string& jsonPath = jsonPaths[i];
        Pending& p = pending[i];
        p.known = std::find(s.atlasPaths.begin(), s.atlasPaths.end(), jsonPath) != s.atlasPaths.end();
        std::string text;
        if (p.known || !ReadWholeFile(jsonPath, text)) continue;
        p.readable = true;
        p.parsed = ParseAtlas(text, jsonPath);
        p.imagePath = (std::filesystem::path(jsonPath).parent_path() / p.parsed.atlas.image).string();
    }
    for (Pending& p : pending) {
        if (p.readable && p.parsed.ok && s.renderer != nullptr && !s.texturesByPath.contains(p.imagePath))
            p.image = LoadPixelFile(s, p.imagePath);
    }
    std::vector<AtlasId> ids;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        ids.push_back(RegisterAtlas(*this, s, jsonPaths[i], pending[i].known, pending[i].readable,
                                    pending[i].parsed, pending[i].imagePath, pending[i].image));
    }
    return ids;
}

const SpriteFrame* Renderer::FindSprite(std::string_view name) const {
    const auto it = m_state->sprites.find(name);
    return it == m_state->sprites.end() ? nullptr : &it->second;
}

bool Renderer::SetSprite(std::string_view name, const SpriteFrame& frame) {
    detail::RendererState& s = *m_state;
    if (name.empty() || s.TextureAt(frame.texture.index) == nullptr) return false;
    const auto it = s.sprites.find(name);
    if (it == s.sprites.end()) {
        s.sprites.emplace(std::string(name), frame);
        return true;
    }
    // Atlas frames belong to textures loaded from a file; only made ones may be replaced.
    const int32_t owner = it->second.texture.index;
    if (s.TextureAt(owner) != nullptr && !s.textures[static_cast<std::size_t>(owner)].path.empty()) {
        detail::ReportError(s, "renderer: sprite \"%.*s\" belongs to an atlas; not replaced",
                            static_cast<int>(name.size()), name.data());
        return false;
    }
    it->second = frame;
    return true;
}

TextureId Renderer::CreateTexture(const Bitmap& image) {
    detail::RendererState& s = *m_state;
    if (s.renderer == nullptr || !image.IsValid()) return {};
    // SDL only reads the pixels; the surface does not own them.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = view != nullptr ? TextureFromSurface(s, view) : nullptr;
    SDL_FreeSurface(view);
    if (texture == nullptr) {
        detail::ReportError(s, "renderer: cannot create a %dx%d texture: %s", image.width, image.height,
                            SDL_GetError());
        return {};
    }
    return {AddSlot(s, texture, image.width, image.height, false, {})};
}

void Renderer::DestroyTexture(TextureId texture) {
    detail::RendererState& s = *m_state;
    if (s.TextureAt(texture.index) == nullptr) return;
    detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(texture.index)];
    detail::DestroyVariantsOf(s, texture.index);
    SDL_DestroyTexture(slot.texture);
    if (!slot.path.empty()) s.texturesByPath.erase(slot.path);
    slot = {};
}

bool Renderer::TextureSize(TextureId texture, int& width, int& height) const {
    const detail::RendererState& s = *m_state;
    if (s.TextureAt(texture.index) == nullptr) return false;
    const detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(texture.index)];
    width = slot.width;
    height = slot.height;
    return true;
}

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
    return {AddSlot(s, texture, width, height, true, {})};
}

void Renderer::DestroyRenderTarget(RenderTargetId target) {
    if (!TargetTexture(target).IsValid() || target.index == m_state->passTarget) return;
    DestroyTexture(TextureId{target.index});
}

TextureId Renderer::TargetTexture(RenderTargetId target) const {
    const detail::RendererState& s = *m_state;
    if (s.TextureAt(target.index) == nullptr || !s.textures[static_cast<std::size_t>(target.index)].isTarget)
        return {};
    return {target.index};
}

bool Renderer::BeginTarget(RenderTargetId target, Color clear, const ViewTransform& view) {
    detail::RendererState& s = *m_state;
    if (s.passTarget >= 0 || !TargetTexture(target).IsValid()) {
        detail::ReportError(s, "renderer: BeginTarget needs a live target and no open pass");
        return false;
    }
    s.pass.Clear();
    s.passTarget = target.index;
    s.passClear = clear;
    s.passView = view;
    return true;
}

void Renderer::EndTarget() {
    detail::RendererState& s = *m_state;
    if (s.passTarget < 0) return;
    const detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(s.passTarget)];
    s.pass.Sort();
    SDL_SetRenderTarget(s.renderer, slot.texture);
    const PackedColor c = PackColor(s.passClear);
    SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(s.renderer);
    s.drawingToOutput = false;
    detail::DrawSortedList(s, s.pass, s.passView, RectI{0, 0, slot.width, slot.height});
    SDL_SetRenderTarget(s.renderer, nullptr);
    s.pass.Clear();
    s.passTarget = -1;
}

}  // namespace engine
