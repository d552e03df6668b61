#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

class Rigidbody2D;

// A collision or trigger area. Sizes and offsets are in the object's local units; the object's
// world scale turns them into world units. A collider without a body follows its object.
class Collider2D : public Behaviour {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    // The body this collider moves with: a Rigidbody2D on its object or a parent; null if none.
    Rigidbody2D* attachedRigidbody() const;

    // Physics bookkeeping (the physics system's own).
    uint64_t colliderKey = 0;
    uint64_t shapeVersion = 1;
    uint64_t syncedVersion = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Changed() { ++shapeVersion; }

private:
    bool isTrigger_ = false;
    Vec2 offset_;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) {
        size_ = s;
        Changed();
    }

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        Changed();
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
