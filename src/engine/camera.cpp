/*
 * Keeps the engine's camera list matched to which cameras are enabled.
 */
#include "engine/camera.h"

#include "engine/engine.h"

namespace engine {

void Camera::OnEnable() {
    engine().views().Add(*this);
}

void Camera::OnDisable() {
    engine().views().Remove(*this);
}

}  // namespace engine
