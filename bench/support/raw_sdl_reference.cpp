/*
 * Turns recorded quads into ready-made textures and replays them in their recorded order. Build
 * creates the target surface, the software renderer that draws into it and then one texture per
 * quad; DrawFrame only copies those textures. Build has to succeed before DrawFrame is called, and
 * whatever a failed Build had stored in the members is released by the destructor.
 */
#include "support/raw_sdl_reference.h"

#include <SDL.h>

#include <map>

#include "engine/renderer.h"

namespace bench {
namespace {

// The surface borrows the bitmap's pixels, four bytes each, so the bitmap must outlive it.
SDL_Surface* SurfaceOf(const engine::Bitmap& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

RawSdlReference::~RawSdlReference() {
    // Reverse order of creation: textures belong to the renderer, and the renderer draws into the
    // surface.
    for (const Quad& q : m_quads) SDL_DestroyTexture(q.texture);
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_target != nullptr) SDL_FreeSurface(m_target);
}

bool RawSdlReference::Build(const engine::Renderer& renderer, const std::vector<engine::DrawnQuad>& quads,
                            int width, int height) {
    m_target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    m_renderer = m_target != nullptr ? SDL_CreateSoftwareRenderer(m_target) : nullptr;
    if (m_renderer == nullptr) return false;
    // Keeps each texture's pixels by index, so quads that share a texture read them back once.
    std::map<int32_t, engine::Bitmap> images;
    for (const engine::DrawnQuad& q : quads) {
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormat(0, q.output.w, q.output.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (picture == nullptr) return false;
        if (!q.texture.IsValid()) {
            SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, q.r, q.g, q.b, q.a));
        } else {
            auto it = images.find(q.texture.index);
            if (it == images.end())
                it = images.emplace(q.texture.index, renderer.TexturePixels(q.texture)).first;
            if (SDL_Surface* source = it->second.IsValid() ? SurfaceOf(it->second) : nullptr) {
                // Copies colour and alpha unchanged; blending belongs to DrawFrame, when the
                // finished texture meets the target.
                SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
                const SDL_Rect from{q.source.x, q.source.y, q.source.w, q.source.h};
                SDL_BlitScaled(source, &from, picture, nullptr);
                SDL_FreeSurface(source);
            }
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, picture);
        SDL_FreeSurface(picture);
        if (texture == nullptr) return false;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_quads.push_back({texture, q.output});
    }
    return true;
}

void RawSdlReference::DrawFrame() {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    for (const Quad& q : m_quads) {
        const SDL_Rect to{q.output.x, q.output.y, q.output.w, q.output.h};
        SDL_RenderCopy(m_renderer, q.texture, nullptr, &to);
    }
    // SDL may queue render commands; flushing makes the drawing happen within this call.
    SDL_RenderFlush(m_renderer);
}

}  // namespace bench
