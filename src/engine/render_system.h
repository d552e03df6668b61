#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bitmap.h"
#include "engine/math.h"
#include "engine/render_types.h"

namespace engine {

class Camera;
class SpriteRenderer;

// Draws the frame: world cameras, then canvases by sorting order.
//
// Sprites and cameras report their own activation here (OnEnable / OnDisable), so a render
// system keeps lists of what to draw instead of walking the scene every frame. Only those
// enabled while the render system is set on the engine are known to it: set it before the
// scenes are built.
class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    virtual void Render() = 0;
    // A sprite frame of the loaded atlases by name; null when there is none.
    virtual const SpriteFrame* FindSprite(std::string_view name) const = 0;
    // The size a frame is drawn at, in design pixels.
    virtual Vec2 DrawSize(const SpriteFrame& frame) const = 0;
    // The turned frames <name>@0, <name>@1, ... up to the first missing one, looked up once per
    // name and shared by every sprite that shows them; empty when there is no <name>@0.
    const std::vector<const SpriteFrame*>& TurnedFrames(std::string_view name);

    // Pictures on request, for render systems that draw (the others give nothing): the `part` of
    // what `camera` sees drawn into a width x height picture (the whole when it is empty); the last
    // frame drawn, at design size.
    virtual Bitmap RenderCameraToImage(const Camera& /*camera*/, int /*width*/, int /*height*/,
                                       const RectI& /*part*/ = {}) {
        return {};
    }
    virtual Bitmap CaptureFrame() { return {}; }
    // A picture made a texture (invalid when it cannot be), and given back.
    virtual TextureId CreateTexture(const Bitmap& /*image*/) { return {}; }
    virtual void DestroyTexture(TextureId /*texture*/) {}
    // Names a frame of a made texture so that sprites and images show it by name; a later call
    // with the same name replaces the frame in place. False for a name an atlas already uses.
    virtual bool SetSprite(std::string_view /*name*/, const SpriteFrame& /*frame*/) { return false; }

    // Keeps the pictures of the named atlases loaded and frees the others; `all` keeps every one.
    virtual void KeepAtlases(std::span<const std::string> /*names*/, bool /*all*/) {}
    // The name of the atlas a frame comes from; empty when it comes from none.
    virtual std::string AtlasOf(std::string_view /*sprite*/) const { return {}; }

    virtual void AddSprite(SpriteRenderer& /*sprite*/) {}
    virtual void RemoveSprite(SpriteRenderer& /*sprite*/) {}

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<const SpriteFrame*>, NameHash, std::equal_to<>> turned_;
};

}  // namespace engine
