// Turns a sorted draw list into batched SDL_RenderGeometryRaw calls.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/renderer_state.h"

namespace engine::detail {
namespace {

static_assert(sizeof(PackedColor) == sizeof(SDL_Color), "vertex colours are handed to SDL as SDL_Color");

Vec2 Map(const ViewTransform& view, Vec2 p) {
    return {p.x * view.scaleX + view.offsetX, p.y * view.scaleY + view.offsetY};
}

// The output rectangle a batch may touch: the viewport, narrowed by the batch's clip.
SDL_Rect ClipFor(const DrawList& list, int32_t clip, const ViewTransform& view, const RectI& viewport) {
    SDL_Rect out{viewport.x, viewport.y, viewport.w, viewport.h};
    if (clip < 0) return out;
    const RectF& c = list.Clip(clip);
    const Vec2 a = Map(view, {c.x, c.y});
    const Vec2 b = Map(view, {c.x + c.w, c.y + c.h});
    const auto left = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const auto top = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const auto right = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const auto bottom = static_cast<int>(std::lround(std::max(a.y, b.y)));
    const SDL_Rect clipRect{left, top, right - left, bottom - top};
    SDL_Rect both{0, 0, 0, 0};
    if (SDL_IntersectRect(&out, &clipRect, &both) == SDL_FALSE) return SDL_Rect{0, 0, 0, 0};
    return both;
}

void AppendQuad(RendererState& state, const DrawCommand& command, const ViewTransform& view) {
    const auto base = static_cast<int32_t>(state.vertices.size());
    const float us[4] = {command.u0, command.u1, command.u1, command.u0};
    const float vs[4] = {command.v0, command.v0, command.v1, command.v1};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = Map(view, command.corners[i]);
        state.vertices.push_back({p.x, p.y, command.color, us[i], vs[i]});
    }
    for (const int32_t offset : {0, 1, 2, 0, 2, 3}) state.indices.push_back(base + offset);
}

void DrawBatch(RendererState& state, int32_t texture, const SDL_Rect& clip) {
    if (state.vertices.empty()) return;
    if (clip.w > 0 && clip.h > 0) {
        SDL_RenderSetClipRect(state.renderer, &clip);
        SDL_Texture* sdlTexture = state.TextureAt(texture);
        const BatchVertex* v = state.vertices.data();
        constexpr int kStride = sizeof(BatchVertex);
        SDL_RenderGeometryRaw(state.renderer, sdlTexture, &v->x, kStride, reinterpret_cast<const SDL_Color*>(&v->color),
                              kStride, &v->u, kStride, static_cast<int>(state.vertices.size()), state.indices.data(),
                              static_cast<int>(state.indices.size()), sizeof(int32_t));
    }
    state.vertices.clear();
    state.indices.clear();
}

}  // namespace

void DrawSortedList(RendererState& state, const DrawList& list, const ViewTransform& view, const RectI& viewport) {
    state.vertices.clear();
    state.indices.clear();
    int32_t batchTexture = -1;
    int32_t batchClip = -1;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DrawCommand& command = list.Sorted(i);
        if (command.texture >= 0 && state.TextureAt(command.texture) == nullptr) continue;  // destroyed since
        if (command.texture != batchTexture || command.clip != batchClip) {
            DrawBatch(state, batchTexture, ClipFor(list, batchClip, view, viewport));
            batchTexture = command.texture;
            batchClip = command.clip;
        }
        AppendQuad(state, command, view);
    }
    DrawBatch(state, batchTexture, ClipFor(list, batchClip, view, viewport));
    SDL_RenderSetClipRect(state.renderer, nullptr);
}

}  // namespace engine::detail
