#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object_handle.h"

namespace engine {

class Engine;

using SceneId = uint32_t;

// A node of a scene: name, active flag, parent and children, local placement (position, rotation
// about z in degrees, scale) and its behaviours. Objects are made and destroyed through the Engine.
class GameObject {
public:
    GameObject(Engine& engine, std::string name, SceneId scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    ObjectHandle handle() const { return handle_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    SceneId scene() const { return scene_; }
    bool isDestroying() const { return destroying_; }

    // Activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents; with worldPositionStays the object keeps its placement in the world.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    GameObject* FindChild(std::string_view name) const;
    // Finds a descendant by a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;

    // Local placement
    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);

    // World placement
    const Affine2D& WorldMatrix() const;
    Affine2D LocalMatrix() const;
    Vec2 WorldPosition() const;
    float WorldRotation() const { return WorldMatrix().RotationDeg(); }
    void SetWorldPosition(Vec2 p);
    void SetWorldRotation(float degrees);

    // Behaviours
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const GameObject* c : children_) {
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        }
        for (const GameObject* c : children_) c->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Bumped whenever this object's world placement may have changed.
    uint64_t transformVersion() const { return version_; }
    // Bumped whenever its world turn, scale or mirror may have changed (its own or an ancestor's
    // turn or scale, or a new parent); while it stays, a move changed only the world position.
    uint64_t turnVersion() const { return turnVersion_; }

private:
    friend class Engine;

    void Attach(std::unique_ptr<Behaviour> b);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkWorldDirty(bool turned);
    void SetSceneRecursive(SceneId scene);
    void SetLocalFromMatrix(const Affine2D& local);

    Engine* engine_;
    std::string name_;
    SceneId scene_;
    ObjectHandle handle_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable Affine2D world_;
    mutable bool worldDirty_ = true;
    // The cosine and sine of the local rotation they were taken of, kept while it stays the same
    // (compared bit for bit, so that -0 keeps its own sine).
    mutable float turnDegrees_ = 0;
    mutable float turnCos_ = 1;
    mutable float turnSin_ = 0;
    uint64_t version_ = 1;
    uint64_t turnVersion_ = 1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    size_t ownerIndex_ = 0;
};

}  // namespace engine
