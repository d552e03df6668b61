// Drawing a sorted list on SDL's software renderer. SDL copies a picture fast only when it is
// neither scaled, tinted nor mirrored, and turns, fades and blended fills into slow general loops
// with temporary surfaces. So upright pictures are copied from variants baked at the size they are
// drawn, and what remains (fades, turned pictures, blended rectangles, pictures whose size changes
// in every frame) is drawn straight into the output surface by the engine's own pixel loops.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/pixel_bake.h"
#include "engine/render_quad.h"

namespace engine::detail {
namespace {

constexpr int kBakeMinPixels = 128 * 128;

struct Output {
    RendererState& state;
    PixelTarget pixels;
    bool direct = false;  // the list goes to a surface whose pixels may be written here
    SDL_Rect clip{0, 0, 0, 0};

    RectI Clip() const { return {clip.x, clip.y, clip.w, clip.h}; }
    // Lets SDL draw what it has queued before the pixels are written here.
    void Flush() const { SDL_RenderFlush(state.renderer); }
};

bool IsXrgb32(const SDL_Surface* surface) {
    return surface != nullptr && surface->format->BytesPerPixel == 4 &&
           surface->format->Rmask == 0x00ff0000 && surface->format->Gmask == 0x0000ff00 &&
           surface->format->Bmask == 0x000000ff;
}

void FindDirectOutput(Output& out) {
    RendererState& s = out.state;
    if (!s.drawingToOutput) return;
    SDL_Surface* surface = s.window != nullptr ? SDL_GetWindowSurface(s.window) : s.surface;
    if (!IsXrgb32(surface) || SDL_MUSTLOCK(surface)) return;
    out.pixels = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
    out.direct = true;
}

// SDL's own drawing of one quad, for what the loops here cannot reach (render targets).
void DrawThroughSdl(RendererState& state, const Quad& q, PackedColor color) {
    const auto base = static_cast<int>(state.vertices.size());
    for (int i = 0; i < 4; ++i) state.vertices.push_back({q.p[i].x, q.p[i].y, color, q.u[i], q.v[i]});
    for (const int offset : {0, 1, 2, 0, 2, 3}) state.indices.push_back(base + offset);
    const BatchVertex* v = state.vertices.data();
    constexpr int kStride = sizeof(BatchVertex);
    SDL_RenderGeometryRaw(state.renderer, state.TextureAt(q.texture), &v->x, kStride,
                          reinterpret_cast<const SDL_Color*>(&v->color), kStride, &v->u, kStride,
                          static_cast<int>(state.vertices.size()), state.indices.data(),
                          static_cast<int>(state.indices.size()), sizeof(int32_t));
    state.vertices.clear();
    state.indices.clear();
}

// The output pixels of an upright quad, placed as SDL places a copy: position and size truncated.
RectI RoundedRect(const Quad& q) {
    return {static_cast<int>(q.p[0].x), static_cast<int>(q.p[0].y), static_cast<int>(q.p[2].x - q.p[0].x),
            static_cast<int>(q.p[2].y - q.p[0].y)};
}

void DrawSolid(const Output& out, const Quad& q, PackedColor color) {
    const RectI rect = Intersect(RoundedRect(q), out.Clip());
    if (rect.w <= 0 || color.a == 0) return;
    SDL_Renderer* renderer = out.state.renderer;
    if (color.a < 255 && out.direct) {
        out.Flush();
        BlendFill(out.pixels, rect, color.r, color.g, color.b, color.a);
        return;
    }
    const SDL_Rect area{rect.x, rect.y, rect.w, rect.h};
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// How a quad samples its texture: the source region in texels and its mirroring.
BakeParams SourceOf(const TextureSlot& slot, const Quad& q, PackedColor color, int width, int height) {
    const auto texX = [&](float u) {
        return static_cast<int>(std::lround(u * static_cast<float>(slot.width)));
    };
    const auto texY = [&](float v) {
        return static_cast<int>(std::lround(v * static_cast<float>(slot.height)));
    };
    const int x0 = texX(std::min(q.u[0], q.u[1]));
    const int x1 = texX(std::max(q.u[0], q.u[1]));
    const int y0 = texY(std::min(q.v[0], q.v[3]));
    const int y1 = texY(std::max(q.v[0], q.v[3]));
    BakeParams p;
    p.source = {x0, y0, x1 - x0, y1 - y0};
    p.width = width;
    p.height = height;
    p.flipX = q.u[0] > q.u[1];
    p.flipY = q.v[0] > q.v[3];
    p.tintR = color.r;
    p.tintG = color.g;
    p.tintB = color.b;
    return p;
}

// Runs `draw` with the texture's pixels; false if they cannot be reached.
template <class Draw>
bool WithPixels(SDL_Texture* texture, int width, int height, Draw&& draw) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    draw(PixelView{static_cast<const uint32_t*>(pixels), width, height, pitch});
    SDL_UnlockTexture(texture);
    return true;
}

// Blends `region` of the texture at (x, y) with the alpha scaled, through the loops here.
bool BlendRegion(const Output& out, SDL_Texture* texture, int texW, int texH, const RectI& region, int x,
                 int y, uint8_t alpha) {
    out.Flush();
    return WithPixels(texture, texW, texH, [&](const PixelView& whole) {
        const PixelView part{
            whole.pixels + static_cast<std::ptrdiff_t>(region.y) * (whole.pitch / 4) + region.x, region.w,
            region.h, whole.pitch};
        BlendCopy(part, x, y, alpha, out.pixels, out.Clip());
    });
}

void DrawUpright(const Output& out, const TextureSlot& slot, const Quad& q, PackedColor color) {
    RendererState& s = out.state;
    const RectI dst = RoundedRect(q);
    if (dst.w <= 0 || dst.h <= 0 || color.a == 0 || Intersect(dst, out.Clip()).w <= 0) return;
    const BakeParams p = SourceOf(slot, q, color, dst.w, dst.h);
    if (p.source.w <= 0 || p.source.h <= 0) return;
    const bool plain = p.source.w == dst.w && p.source.h == dst.h && !p.flipX && !p.flipY && color.r == 255 &&
                       color.g == 255 && color.b == 255;
    SDL_Texture* texture = slot.texture;
    bool opaque = false;
    RectI region = p.source;
    int texW = slot.width;
    int texH = slot.height;
    // A picture at twice its size (the backgrounds, on a full-size output) is cheaper to draw from
    // the art in every frame than to copy from a variant four times its size held in memory.
    // So is one at a whole three or four times its size (the full-screen flashes): its clear middle
    // costs next to nothing, and it needs no variant of the output's size.
    // A picture placed at a fractional position spans one output pixel more or less than its
    // whole multiple, depending on where its edges fall; it is still drawn whole from the art, so
    // that it neither changes path nor needs a variant as it moves.
    const int factor =
        static_cast<int>(std::lround(static_cast<float>(dst.w) / static_cast<float>(p.source.w)));
    const bool magnified = factor >= 2 && factor <= 4 && std::abs(dst.w - factor * p.source.w) <= 1 &&
                           std::abs(dst.h - factor * p.source.h) <= 1 && !p.flipX && !p.flipY;
    if (magnified && out.direct && !slot.isTarget) {
        out.Flush();
        if (WithPixels(slot.texture, slot.width, slot.height, [&](const PixelView& source) {
                if (factor == 2) {
                    BlendDoubled(source, p, dst.x, dst.y, color.a, out.pixels, out.Clip());
                } else {
                    BlendMagnified(source, p, factor, dst.x, dst.y, color.a, out.pixels, out.Clip());
                }
            }))
            return;
    }
    if (!plain) {
        const VariantKey key{q.texture,
                             p.source,
                             dst.w,
                             dst.h,
                             (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b,
                             static_cast<uint8_t>((p.flipX ? 1 : 0) | (p.flipY ? 2 : 0))};
        // Only a large picture scaled both ways or tinted is baked. A small one, or one only
        // mirrored or stretched along one side (ropes, rails, a turned-round character), costs no
        // more to draw here in every frame than to copy, and those come in ever new lengths that
        // would be baked without end.
        const bool small = dst.w * dst.h < kBakeMinPixels;
        // A side a pixel longer or shorter than its art is the rounding of a fractional place.
        const bool scaledBothWays = std::abs(dst.w - p.source.w) > 1 && std::abs(dst.h - p.source.h) > 1;
        const bool tinted = color.r != 255 || color.g != 255 || color.b != 255;
        const bool worthBaking = !small && (scaledBothWays || tinted);
        // A region of one colour (the middle of a panel) is baked as that colour only, and filled.
        const Variant* variant = slot.isTarget || !worthBaking ? nullptr : FindOrBakeVariant(s, key);
        if (variant != nullptr && variant->solid) {
            const uint32_t c = variant->colour;
            DrawSolid(out, q,
                      {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                       color.a});
            return;
        }
        if (variant == nullptr) {
            // Not baked (yet): scaled, tinted and mirrored here in one pass.
            if (out.direct && !slot.isTarget) {
                out.Flush();
                if (WithPixels(slot.texture, slot.width, slot.height, [&](const PixelView& source) {
                        BlendScaled(source, p, dst.x, dst.y, color.a, out.pixels, out.Clip());
                    }))
                    return;
            }
            DrawThroughSdl(s, q, color);
            return;
        }
        texture = variant->texture;
        opaque = variant->opaque;
        region = {0, 0, dst.w, dst.h};
        texW = dst.w;
        texH = dst.h;
    }
    if (color.a < 255 && out.direct && !slot.isTarget &&
        BlendRegion(out, texture, texW, texH, region, dst.x, dst.y, color.a))
        return;
    const SDL_Rect from{region.x, region.y, region.w, region.h};
    const SDL_Rect to{dst.x, dst.y, dst.w, dst.h};
    // An opaque picture drawn unfaded is copied row by row, without blending.
    if (opaque) SDL_SetTextureBlendMode(texture, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(s.renderer, texture, &from, &to);
}

float Length(Vec2 a, Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

void DrawTurned(const Output& out, const TextureSlot& slot, const Quad& q, PackedColor color) {
    if (!out.direct || slot.isTarget) {
        DrawThroughSdl(out.state, q, color);
        return;
    }
    const auto width = static_cast<int>(std::lround(Length(q.p[0], q.p[1])));
    const auto height = static_cast<int>(std::lround(Length(q.p[0], q.p[3])));
    if (width <= 0 || height <= 0 || color.a == 0) return;
    BakeParams p = SourceOf(slot, q, color, width, height);
    if (p.source.w <= 0 || p.source.h <= 0) return;
    // Corners that run the other way round are a picture mirrored top to bottom.
    const Vec2 across{q.p[1].x - q.p[0].x, q.p[1].y - q.p[0].y};
    const Vec2 down{q.p[3].x - q.p[0].x, q.p[3].y - q.p[0].y};
    if (across.x * down.y - across.y * down.x < 0) p.flipY = !p.flipY;
    p.angle = std::atan2(across.y, across.x);
    const float centreX = (q.p[0].x + q.p[1].x + q.p[2].x + q.p[3].x) / 4;
    const float centreY = (q.p[0].y + q.p[1].y + q.p[2].y + q.p[3].y) / 4;
    out.Flush();
    if (!WithPixels(slot.texture, slot.width, slot.height, [&](const PixelView& source) {
            BlendTurned(source, p, centreX, centreY, color.a, out.pixels, out.Clip());
        }))
        DrawThroughSdl(out.state, q, color);
}

}  // namespace

void DrawSortedListSoftware(RendererState& state, const DrawList& list, const ViewTransform& view,
                            const RectI& viewport) {
    Output out{state, {}};
    FindDirectOutput(out);
    int32_t clip = -2;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DrawCommand& command = list.Sorted(i);
        if (command.texture >= 0 && state.TextureAt(command.texture) == nullptr) continue;  // destroyed since
        if (command.clip != clip) {
            clip = command.clip;
            out.clip = ClipFor(list, clip, view, viewport);
            SDL_RenderSetClipRect(state.renderer, &out.clip);
        }
        if (out.clip.w <= 0 || out.clip.h <= 0) continue;
        bool axisAligned = false;
        const Quad quad = BuildQuad(command, view, axisAligned);
        if (command.texture < 0) {
            if (axisAligned) {
                DrawSolid(out, quad, command.color);
            } else {
                DrawThroughSdl(state, quad, command.color);
            }
            continue;
        }
        const TextureSlot& slot = state.textures[static_cast<std::size_t>(command.texture)];
        if (axisAligned) {
            DrawUpright(out, slot, quad, command.color);
        } else {
            DrawTurned(out, slot, quad, command.color);
        }
    }
    SDL_RenderSetClipRect(state.renderer, nullptr);
}

}  // namespace engine::detail
