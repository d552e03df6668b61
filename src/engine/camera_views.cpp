/*
 * Holds the enabled cameras and derives their view rectangles lazily: adding or removing one only
 * marks the rectangles stale, and the next Near() rebuilds them through TakeViews().
 */
#include "engine/camera_views.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/render_types.h"

namespace engine {

CameraViews::CameraViews() {
    cameras_.reserve(8);
    views_.reserve(8);
}

void CameraViews::Add(Camera& camera) {
    // Adding a camera twice keeps one entry at its first position.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
    stale_ = true;
}

void CameraViews::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
    stale_ = true;
}

void CameraViews::TakeViews() const {
    constexpr float kAspect = static_cast<float>(kDesignWidth) / static_cast<float>(kDesignHeight);
    views_.clear();
    for (const Camera* camera : cameras_) {
        // A negative size would give negative half extents; with 1080 x 1920, size -5 becomes half
        // height 5, half width 2.8125.
        const float halfHeight = std::fabs(camera->orthographicSize());
        const View view{camera->gameObject().WorldPosition(), {halfHeight * kAspect, halfHeight}};
        // Cameras that show the same (a screenshot camera beside the one it copies) are one view.
        if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
    }
    stale_ = false;
}

}  // namespace engine
