#pragma once

namespace engine {

// Draws the frame: world cameras, then canvases by sorting order.
class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    virtual void Render() = 0;
};

}  // namespace engine
