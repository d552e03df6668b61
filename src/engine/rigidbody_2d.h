#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

enum class RigidbodyConstraints : uint8_t {
    None,
    FreezeRotation,
    // Nothing moves, yet the body stays dynamic and so still reports trigger contacts.
    FreezeAll,
};

// A dynamic rigid body. Its object's world placement is the body's placement: code may move the
// object, and the physics step writes the body's motion back. Velocities are in world units per
// second.
class Rigidbody2D : public Behaviour {
public:
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // Physics bookkeeping (the physics system's own).
    uint64_t bodyKey = 0;
    uint64_t syncedVersion = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float gravityScale_ = 1;
    Vec2 velocity_;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace engine
