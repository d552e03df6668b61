#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace engine {

class Camera;

// The root of a tree of UI rectangles. Its rect is the whole 1080 x 1920 design area whatever its
// object's placement; a canvas below another canvas is its own root and draws on its own.
// Canvases draw, and take pointers, in ascending sorting order; at equal order the farther plane
// distance first, then the canvas enabled first.
class Canvas : public Behaviour {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    // The camera that shows the canvas (kept for the renderer; layout does not depend on it).
    Camera* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);

    // Order of enabling, used to break ties between equal canvases.
    uint64_t registrationSerial() const { return serial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    float planeDistance_ = 100;
    Ref<Camera> worldCamera_;
    uint64_t serial_ = 0;
};

// True when `a` is drawn before `b`.
bool DrawsBefore(const Canvas& a, const Canvas& b);

}  // namespace engine
