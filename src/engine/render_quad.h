#pragma once

// Private to the renderer's .cpp files: a draw command mapped to output pixels.

#include <SDL.h>

#include "engine/renderer_state.h"

namespace engine::detail {

struct Quad {
    Vec2 p[4];  // TL, TR, BR, BL as drawn, in output pixels
    float u[4];
    float v[4];
    int32_t texture;
};

inline Vec2 Map(const ViewTransform& view, Vec2 p) {
    return {p.x * view.scaleX + view.offsetX, p.y * view.scaleY + view.offsetY};
}

// The command's corners through `view`, with an axis-aligned quad mirrored by its corners turned
// upright and mirrored by its texture coordinates instead. Sets `axisAligned`.
Quad BuildQuad(const DrawCommand& command, const ViewTransform& view, bool& axisAligned);

// The output rectangle a command may touch: the viewport, narrowed by the list's clip.
SDL_Rect ClipFor(const DrawList& list, int32_t clip, const ViewTransform& view, const RectI& viewport);

}  // namespace engine::detail
