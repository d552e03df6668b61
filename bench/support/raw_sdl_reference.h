#pragma once

#include <vector>

#include "engine/render_types.h"

namespace engine {
class Renderer;
}
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace bench {

// The plainest drawing SDL offers of a recorded frame: every quad turned once, at start, into a
// texture of the size it covers on the output (a solid rectangle into a texture of its colour), and
// each frame drawn with SDL_RenderCopy, unscaled and untinted, into a software renderer's surface of
// the same size as the recorded output.
class RawSdlReference {
public:
    RawSdlReference() = default;
    ~RawSdlReference();
    RawSdlReference(const RawSdlReference&) = delete;
    RawSdlReference& operator=(const RawSdlReference&) = delete;

    bool Build(const engine::Renderer& renderer, const std::vector<engine::DrawnQuad>& quads, int width,
               int height);
    void DrawFrame();
    std::size_t QuadCount() const { return m_quads.size(); }

private:
    struct Quad {
        SDL_Texture* texture;
        engine::RectI output;
    };
    SDL_Surface* m_target = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<Quad> m_quads;
};

}  // namespace bench
