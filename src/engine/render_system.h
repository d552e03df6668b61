#pragma once

#include <string_view>

#include "engine/math.h"

namespace engine {

struct SpriteFrame;

// Draws the frame: world cameras, then canvases by sorting order.
class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    virtual void Render() = 0;
    // A sprite frame of the loaded atlases by name; null when there is none.
    virtual const SpriteFrame* FindSprite(std::string_view name) const = 0;
    // The size a frame is drawn at, in design pixels.
    virtual Vec2 DrawSize(const SpriteFrame& frame) const = 0;
};

}  // namespace engine
