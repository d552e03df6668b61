/*
 * Registers a canvas with the UI system while it is enabled, and defines the draw order.
 */
#include "engine/ui/canvas.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::OnEnable() {
    serial_ = engine().ui().RegisterCanvas(this);
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
}

void Canvas::OnDisable() {
    engine().ui().UnregisterCanvas(this);
}

bool DrawsBefore(const Canvas& a, const Canvas& b) {
    if (a.sortingOrder() != b.sortingOrder()) return a.sortingOrder() < b.sortingOrder();
    // The comparison is reversed: distance 100 draws before 50, so the nearer canvas ends up on
    // top.
    if (a.planeDistance() != b.planeDistance()) return a.planeDistance() > b.planeDistance();
    return a.registrationSerial() < b.registrationSerial();
}

}  // namespace engine
