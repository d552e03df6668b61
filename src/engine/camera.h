#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

// An orthographic camera at its object's world position. It shows orthographicSize world units
// above and below its centre; the width follows the 1080 x 1920 design aspect. Cameras draw in
// ascending depth; a camera with a target texture draws only into that texture, when asked.
class Camera : public Behaviour {
public:
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    bool clearsBackground() const { return clears_; }
    void SetClearColor(Color c) {
        clearColor_ = c;
        clears_ = true;
    }
    Color clearColor() const { return clearColor_; }
    // Drawn into an offscreen target only on request (screenshots), not every frame.
    bool offscreenOnly() const { return offscreenOnly_; }
    void SetOffscreenOnly(bool v) { offscreenOnly_ = v; }

    // World units to design pixels, given the design height.
    float PixelsPerUnit(float designHeight) const { return designHeight / (2 * orthographicSize_); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    int depth_ = 0;
    Color clearColor_{0, 0, 0, 1};
    bool clears_ = false;
    bool offscreenOnly_ = false;
};

}  // namespace engine
