#pragma once

#include "engine/game_object.h"
#include "engine/object_handle.h"

namespace engine {

// A weak reference to an object or one of its behaviours. It answers whether its object is still
// alive, so a reference left over from an unloaded scene reads as absent, never dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : ptr_(p) {  // NOLINT(google-explicit-constructor): a reference is made from a pointer
        if (p) handle_ = HandleOf(p);
    }
    T* Get() const { return ptr_ && ObjectRegistry::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return ptr_ != nullptr; }
    void Reset() { *this = Ref(); }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && handle_ == o.handle_; }

private:
    static ObjectHandle HandleOf(GameObject* o) { return o->handle(); }
    template <class U>
    static ObjectHandle HandleOf(U* b) {
        return b->gameObject().handle();
    }
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace engine
