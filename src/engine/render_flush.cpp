// Turns a sorted draw list into batched SDL_RenderGeometryRaw calls.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render_quad.h"

namespace engine::detail {
namespace {

static_assert(sizeof(PackedColor) == sizeof(SDL_Color), "vertex colours are handed to SDL as SDL_Color");

}  // namespace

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

namespace {

// SDL's software renderer draws axis-aligned quads as rectangle copies and loses the
// picture when such a quad is mirrored top to bottom by its corners. A mirrored
// axis-aligned quad is therefore rewritten as an upright one with mirrored texture
// coordinates, which covers the same pixels with the same picture on every renderer.
// Returns whether the quad is axis-aligned.
bool MakeUpright(Quad& q) {
    const bool axisAligned =
        q.p[0].y == q.p[1].y && q.p[3].y == q.p[2].y && q.p[0].x == q.p[3].x && q.p[1].x == q.p[2].x;
    if (!axisAligned) return false;
    if (q.p[0].y > q.p[3].y) {
        std::swap(q.p[0], q.p[3]);
        std::swap(q.p[1], q.p[2]);
        std::swap(q.v[0], q.v[3]);
        std::swap(q.v[1], q.v[2]);
    }
    if (q.p[0].x > q.p[1].x) {
        std::swap(q.p[0], q.p[1]);
        std::swap(q.p[3], q.p[2]);
        std::swap(q.u[0], q.u[1]);
        std::swap(q.u[3], q.u[2]);
    }
    return true;
}

}  // namespace

Quad BuildQuad(const DrawCommand& command, const ViewTransform& view, bool& axisAligned) {
    Quad q{{},
           {command.u0, command.u1, command.u1, command.u0},
           {command.v0, command.v0, command.v1, command.v1},
           command.texture};
    for (int i = 0; i < 4; ++i) q.p[i] = Map(view, command.corners[i]);
    axisAligned = MakeUpright(q);
    // Rectangles are copied pixel for pixel: their edges go to the nearest pixel boundary here, once
    // per edge, so that two quads sharing an edge in design space share it on screen at any scale
    // (SDL would cut position and size apart and leave a gap or an overlap between them).
    if (axisAligned) {
        for (Vec2& p : q.p) p = {std::round(p.x), std::round(p.y)};
    }
    return q;
}

namespace {

void AppendQuad(RendererState& state, const Quad& q, PackedColor color) {
    const auto base = static_cast<int32_t>(state.vertices.size());
    for (int i = 0; i < 4; ++i) state.vertices.push_back({q.p[i].x, q.p[i].y, color, q.u[i], q.v[i]});
    for (const int32_t offset : {0, 1, 2, 0, 2, 3}) state.indices.push_back(base + offset);
}

void DrawBatch(RendererState& state, int32_t texture, const SDL_Rect& clip) {
    if (state.vertices.empty()) return;
    if (clip.w > 0 && clip.h > 0) {
        SDL_RenderSetClipRect(state.renderer, &clip);
        SDL_Texture* sdlTexture = state.TextureAt(texture);
        const BatchVertex* v = state.vertices.data();
        constexpr int kStride = sizeof(BatchVertex);
        SDL_RenderGeometryRaw(state.renderer, sdlTexture, &v->x, kStride,
                              reinterpret_cast<const SDL_Color*>(&v->color), kStride, &v->u, kStride,
                              static_cast<int>(state.vertices.size()), state.indices.data(),
                              static_cast<int>(state.indices.size()), sizeof(int32_t));
    }
    state.vertices.clear();
    state.indices.clear();
}

}  // namespace

void DrawSortedList(RendererState& state, const DrawList& list, const ViewTransform& view,
                    const RectI& viewport) {
    if (state.kind == RendererKind::Software) {
        DrawSortedListSoftware(state, list, view, viewport);
        return;
    }
    state.vertices.clear();
    state.indices.clear();
    int32_t batchTexture = -1;
    int32_t batchClip = -1;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DrawCommand& command = list.Sorted(i);
        if (command.texture >= 0 && state.TextureAt(command.texture) == nullptr) continue;  // destroyed since
        bool axisAligned = false;
        const Quad quad = BuildQuad(command, view, axisAligned);
        if (quad.texture != batchTexture || command.clip != batchClip) {
            DrawBatch(state, batchTexture, ClipFor(list, batchClip, view, viewport));
            batchTexture = quad.texture;
            batchClip = command.clip;
        }
        AppendQuad(state, quad, command.color);
    }
    DrawBatch(state, batchTexture, ClipFor(list, batchClip, view, viewport));
    SDL_RenderSetClipRect(state.renderer, nullptr);
}

}  // namespace engine::detail
