/*
 * Keeps a tree of scene nodes with two kinds of derived state. World placement is lazy: setters
 * write the local values and mark the subtree out of date, and the next WorldMatrix call rebuilds
 * what it needs up through the parents. The active state is eager: a change is pushed down the
 * subtree at once, and the engine is told only when the object's effective state flips. Child
 * pointers do not own their objects, while behaviours are owned by the object they are attached
 * to.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name, SceneId scene)
    : engine_(&engine), name_(std::move(name)), scene_(scene) {
    handle_ = engine.objectRegistry().Register(this);
}

GameObject::~GameObject() {
    engine_->objectRegistry().Unregister(handle_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool before = activeInHierarchy_;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    // Under an inactive parent only the object's own flag changes, so there is nothing to refresh;
    // the flag takes effect once the parent becomes active.
    if (before != activeInHierarchy_) engine_->RefreshSubtree(*this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (GameObject* c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walks up from the new parent. Where asserts are compiled out, the return leaves the tree as
    // it was; a cycle would make the recursive walks over parents and children endless.
    for (GameObject* p = parent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    // Must be taken before parent_ changes, because WorldMatrix may still have to read the old
    // parent.
    const Affine2D world = WorldMatrix();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        SetSceneRecursive(parent_->scene_);
    }
    if (worldPositionStays) {
        // For example, an object at world x 5 put under an unturned, unscaled parent at x 3 gets
        // local x 2.
        const Affine2D local = parent_ ? parent_->WorldMatrix().Inverse() * world : world;
        SetLocalFromMatrix(local);
    }
    // SetLocalFromMatrix writes the fields without marking anything, and a new parent changes the
    // world matrix even when the local values stay, so the whole subtree is marked here in both
    // cases.
    MarkWorldDirty(true);
    const bool before = activeInHierarchy_;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (before != activeInHierarchy_) engine_->RefreshSubtree(*this);
}

void GameObject::SetSceneRecursive(SceneId scene) {
    scene_ = scene;
    for (GameObject* c : children_) c->SetSceneRecursive(scene);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

// Takes one name per step: "a/b" looks for child "a", then for "b" below it. An empty path gives
// the object itself. Where siblings share a name only the first is followed, with no return to the
// others if the rest of the path fails there.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

void GameObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldDirty(false);
}

void GameObject::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkWorldDirty(true);
}

void GameObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldDirty(true);
}

// A move of an object moves its descendants without turning them; a turn or scale turns them too.
void GameObject::MarkWorldDirty(bool turned) {
    worldDirty_ = true;
    ++version_;
    if (turned) ++turnVersion_;
    // Goes on through children that are already out of date, since their version counters must
    // still move for whoever compares them.
    for (GameObject* c : children_) c->MarkWorldDirty(turned);
}

Affine2D GameObject::LocalMatrix() const {
    // The starting cache (0 degrees, cosine 1, sine 0) is already right for an unturned object, so
    // it costs no trigonometry.
    if (std::bit_cast<uint32_t>(localRotation_) != std::bit_cast<uint32_t>(turnDegrees_)) {
        const float r = localRotation_ * kDegToRad;
        turnCos_ = std::cos(r);
        turnSin_ = std::sin(r);
        turnDegrees_ = localRotation_;
    }
    return Affine2D::FromTurn({localPosition_.x, localPosition_.y}, turnCos_, turnSin_,
                              {localScale_.x, localScale_.y});
}

const Affine2D& GameObject::WorldMatrix() const {
    if (worldDirty_) {
        // Asking the parent brings its outdated ancestors up to date too, so an object with a
        // current matrix has current ancestors.
        world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
        worldDirty_ = false;
    }
    return world_;
}

// The object's own turn and scale do not move its origin: while its matrix is out of date, the
// parent's places the local position, by the same sums the full product would make.
Vec2 GameObject::WorldPosition() const {
    if (!worldDirty_) return {world_.tx, world_.ty};
    const Vec2 local{localPosition_.x, localPosition_.y};
    return parent_ ? parent_->WorldMatrix().Apply(local) : local;
}

void GameObject::SetWorldPosition(Vec2 p) {
    const Vec2 local = parent_ ? parent_->WorldMatrix().Inverse().Apply(p) : p;
    SetLocalPosition({local.x, local.y, localPosition_.z});
}

void GameObject::SetWorldRotation(float degrees) {
    const float parentRotation = parent_ ? parent_->WorldRotation() : 0.0f;
    // Wanting 90 degrees under a parent turned by 30 stores a local 60.
    SetLocalRotation(degrees - parentRotation);
}

// A mirrored matrix keeps its mirror on x, as a mirrored object is made (scale x of -1), and not as
// a half turn with y mirrored: code that later sets the scale alone then gets what it asks for.
void GameObject::SetLocalFromMatrix(const Affine2D& local) {
    localPosition_.x = local.tx;
    localPosition_.y = local.ty;
    // A negative determinant means a mirror. For a = -1, d = 1 the first column is negated, giving
    // rotation 0 and scale (-1, 1); read directly, the same matrix would give 180 degrees and
    // scale (1, -1).
    const bool mirrored = local.a * local.d - local.b * local.c < 0;
    const Affine2D unmirrored =
        mirrored ? Affine2D{-local.a, -local.b, local.c, local.d, local.tx, local.ty} : local;
    localRotation_ = unmirrored.RotationDeg();
    localScale_.x = mirrored ? -unmirrored.ScaleX() : unmirrored.ScaleX();
    localScale_.y = unmirrored.ScaleY();
}

void GameObject::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    // The owner is set and the behaviour stored before the engine hears of it, so it is fully
    // attached when registration runs.
    raw->object_ = this;
    behaviours_.push_back(std::move(b));
    engine_->RegisterBehaviour(raw);
}

}  // namespace engine
