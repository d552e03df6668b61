#pragma once

#include <string_view>

#include "engine/math.h"

namespace engine {

class Camera;
class SpriteRenderer;
struct SpriteFrame;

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

    virtual void AddSprite(SpriteRenderer& /*sprite*/) {}
    virtual void RemoveSprite(SpriteRenderer& /*sprite*/) {}
    virtual void AddCamera(Camera& /*camera*/) {}
    virtual void RemoveCamera(Camera& /*camera*/) {}
};

}  // namespace engine
