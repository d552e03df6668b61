#pragma once

#include <cmath>
#include <vector>

#include "engine/math.h"

namespace engine {

class Camera;

// The cameras that are enabled, and what they show: a world point is in view when some enabled
// camera's rectangle (its orthographic size up and down, the design aspect across) holds it. The
// engine keeps one; cameras add themselves while enabled, offscreen ones too, so that work done only
// for what can be seen is done for every picture that may be taken.
class CameraViews {
public:
    CameraViews();
    void Add(Camera& camera);
    void Remove(Camera& camera);
    // The enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The engine calls this as a frame begins: the rectangles are taken again at the frame's first
    // question, and stand for the rest of it (a camera moves little within a frame).
    void BeginFrame() { stale_ = true; }
    // Whether p lies within `margin` world units of some enabled camera's view; with no camera
    // enabled, every point is (nothing says what is seen, so everything may be).
    bool Near(Vec2 p, float margin) const {
        if (stale_) TakeViews();
        for (const View& v : views_) {  // height first: the views are tall, the world narrow
            if (std::fabs(p.y - v.centre.y) <= v.half.y + margin &&
                std::fabs(p.x - v.centre.x) <= v.half.x + margin)
                return true;
        }
        return cameras_.empty();
    }

private:
    struct View {
        Vec2 centre;
        Vec2 half;
        bool operator==(const View&) const = default;
    };
    void TakeViews() const;

    std::vector<Camera*> cameras_;
    mutable std::vector<View> views_;
    mutable bool stale_ = true;
};

}  // namespace engine
