#include "engine/physics_system.h"

namespace engine {

void PhysicsSystem::FixedStep(float) {}
void PhysicsSystem::OnObjectDeleted(GameObject&) {}

}  // namespace engine
