#include "engine/camera.h"

#include "engine/engine.h"
#include "engine/render_system.h"

namespace engine {

void Camera::OnEnable() {
    engine().views().Add(*this);
    if (RenderSystem* r = engine().render()) r->AddCamera(*this);
}

void Camera::OnDisable() {
    engine().views().Remove(*this);
    if (RenderSystem* r = engine().render()) r->RemoveCamera(*this);
}

}  // namespace engine
