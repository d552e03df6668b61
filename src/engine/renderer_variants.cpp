// Variants: regions of textures baked as they are drawn, for the software renderer.

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "engine/pixel_bake.h"
#include "engine/renderer_state.h"

namespace engine::detail {
namespace {

// A variant nobody drew for this many frames goes; so do the oldest while all of them together
// hold more than the budget (RendererConfig::variantBudget).
constexpr uint64_t kVariantMaxAge = 90;
constexpr std::size_t kBakePixelsPerFrame = std::size_t{1} << 20;

BakeParams ParamsOf(const VariantKey& key) {
    BakeParams p;
    p.source = key.source;
    p.width = key.width;
    p.height = key.height;
    p.flipX = (key.flips & 1) != 0;
    p.flipY = (key.flips & 2) != 0;
    p.tintR = static_cast<uint8_t>(key.tint >> 16);
    p.tintG = static_cast<uint8_t>(key.tint >> 8);
    p.tintB = static_cast<uint8_t>(key.tint);
    return p;
}

void Free(RendererState& state, Variant& variant) {
    if (variant.texture != nullptr) SDL_DestroyTexture(variant.texture);
    state.variantBytes -= variant.bytes;
    variant = {};
}

// Frees the oldest variants drawn neither in this frame nor in the last one until `bytes` more fit
// in the budget; false when they do not fit even so.
bool MakeRoom(RendererState& state, std::size_t bytes) {
    const std::size_t budget = state.config.variantBudget;
    while (state.variantBytes + bytes > budget) {
        auto oldest = state.variants.end();
        for (auto it = state.variants.begin(); it != state.variants.end(); ++it) {
            if (it->second.lastUsed + 1 >= state.frameNumber || it->second.bytes == 0) continue;
            if (oldest == state.variants.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        }
        if (oldest == state.variants.end()) return false;
        Free(state, oldest->second);
        state.variants.erase(oldest);
    }
    return true;
}

// Bakes into a new streaming texture; nullptr if SDL refuses.
SDL_Texture* Bake(RendererState& state, const PixelView& source, const BakeParams& params, bool& opaque) {
    const RectI bounds = BakedBounds(params);
    SDL_Texture* texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, bounds.w, bounds.h);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    const PixelTarget out{static_cast<uint32_t*>(pixels), bounds.w, bounds.h, pitch};
    BakePixels(source, params, out);
    opaque = IsOpaque(out);
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The region of one opaque colour in one tinted colour: nothing to hold, it is filled where it is drawn.
const Variant* MakeSolid(RendererState& state, const VariantKey& key, const PixelView& source) {
    uint32_t pixel = 0;
    if (!IsOneOpaqueColour(source, key.source, pixel)) return nullptr;
    BakeParams params = ParamsOf(key);
    params.width = 1;
    params.height = 1;
    BakePixels(source, params, PixelTarget{&pixel, 1, 1, 4});  // tinted as a bake would tint it
    Variant& variant = state.variants[key];
    variant.solid = true;
    variant.colour = pixel;
    variant.lastUsed = state.frameNumber;
    return &variant;
}

// Bakes the key from the texture's pixels, within this frame's share and the budget.
const Variant* MakeVariant(RendererState& state, const VariantKey& key, const PixelView& source) {
    if (const Variant* solid = MakeSolid(state, key, source)) return solid;
    // Baking is spread over frames, so that a screen full of new pictures costs no long frame: a
    // picture that does not fit in what is left of this frame's share waits for the next frame,
    // where it is asked for again (the first bake of a frame always goes ahead).
    const std::size_t area = static_cast<std::size_t>(key.width) * key.height;
    if (state.bakedThisFrame > 0 && state.bakedThisFrame + area > kBakePixelsPerFrame) return nullptr;
    // Past the budget a picture is drawn from the art instead: baking it would only push out a
    // variant that is still being drawn, to be baked again.
    if (!MakeRoom(state, area * 4)) return nullptr;
    state.bakedThisFrame += area;
    // A failed bake is kept too, so that it is not tried again in every frame.
    Variant& variant = state.variants[key];
    variant.lastUsed = state.frameNumber;
    variant.texture = Bake(state, source, ParamsOf(key), variant.opaque);
    if (variant.texture == nullptr) return nullptr;
    variant.bytes = area * 4;
    state.variantBytes += variant.bytes;
    return &variant;
}

}  // namespace

std::size_t VariantKeyHash::operator()(const VariantKey& k) const {
    std::size_t h = std::hash<int32_t>{}(k.texture);
    for (const int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.width, k.height,
                        static_cast<int>(k.tint), static_cast<int>(k.flips)}) {
        h = h * 1000003u ^ std::hash<int>{}(v);
    }
    return h;
}

const Variant* FindOrBakeVariant(RendererState& state, const VariantKey& key) {
    if (const auto it = state.variants.find(key); it != state.variants.end()) {
        it->second.lastUsed = state.frameNumber;
        const Variant& found = it->second;
        return found.texture != nullptr || found.solid ? &found : nullptr;
    }
    VariantRequest& request = state.variantRequests[VariantKeyHash{}(key) % kVariantRequestSlots];
    const bool askedBefore = request.key == key && request.frame + 1 == state.frameNumber;
    request.key = key;
    request.frame = state.frameNumber;
    // Only a key asked for in two frames running is baked, so that a picture whose size or tint
    // changes in every frame (a spear running out, a popup growing) is never baked.
    if (!askedBefore) return nullptr;
    if (key.texture < 0 || static_cast<std::size_t>(key.texture) >= state.textures.size()) return nullptr;
    const TextureSlot& slot = state.textures[static_cast<std::size_t>(key.texture)];
    if (slot.texture == nullptr || slot.isTarget) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    const PixelView source{static_cast<const uint32_t*>(pixels), slot.width, slot.height, pitch};
    const Variant* made = MakeVariant(state, key, source);
    SDL_UnlockTexture(slot.texture);
    return made;
}

void TrimVariants(RendererState& state) {
    state.bakedThisFrame = 0;
    for (auto it = state.variants.begin(); it != state.variants.end();) {
        if (state.frameNumber - it->second.lastUsed > kVariantMaxAge) {
            Free(state, it->second);
            it = state.variants.erase(it);
        } else {
            ++it;
        }
    }
    while (state.variantBytes > state.config.variantBudget) {
        auto oldest = state.variants.end();
        for (auto it = state.variants.begin(); it != state.variants.end(); ++it) {
            // This frame's own variants stay: they are about to be drawn.
            if (it->second.lastUsed >= state.frameNumber || it->second.bytes == 0) continue;
            if (oldest == state.variants.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        }
        if (oldest == state.variants.end()) break;
        Free(state, oldest->second);
        state.variants.erase(oldest);
    }
}

void DestroyVariantsOf(RendererState& state, int32_t texture) {
    for (auto it = state.variants.begin(); it != state.variants.end();) {
        if (it->first.texture == texture) {
            Free(state, it->second);
            it = state.variants.erase(it);
        } else {
            ++it;
        }
    }
}

void DestroyAllVariants(RendererState& state) {
    for (auto& [key, variant] : state.variants) Free(state, variant);
    state.variants.clear();
    state.variantBytes = 0;
}

}  // namespace engine::detail
