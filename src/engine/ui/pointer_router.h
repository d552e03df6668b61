#pragma once

#include <array>
#include <cstdint>

#include "engine/ref.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiSystem;

// Sends pointer events to the UI. A pointer going down goes to the topmost element under it
// (canvases by sorting order, then drawing order within a canvas); that element stays its target
// until the same pointer goes up, and the release is a click when the topmost element under the
// release point is that same element. Each pointer (the mouse, each finger) is tracked on its own.
// The one exception: a held element that slides over hands the pointer to another such element the
// pointer moves onto (see Selectable::SetSlidesOver).
class PointerRouter {
public:
    static constexpr size_t kMaxPointers = 16;

    explicit PointerRouter(UiSystem& ui) : ui_(ui) {}

    void Feed(const PointerEvent& event);
    // Cancels every pointer held (focus lost): pointer-up reaches their targets, but no click.
    void CancelAll();

    // The element that would take a pointer at `position` (design pixels, y down), or null when
    // nothing takes it there (or something that blocks pointers lies on top).
    Selectable* HitTest(Vec2 position);
    // The element held by a pointer, or null.
    Selectable* HeldBy(int64_t pointerId) const;
    size_t pointersDown() const;
    // How many presses and releases it has been fed so far: a change between two looks means a
    // pointer went down or up in between.
    uint64_t pressCount() const { return presses_; }

private:
    struct Pointer {
        int64_t id = 0;
        bool down = false;
        Ref<Selectable> target;
    };
    Pointer* Find(int64_t id);
    Pointer* Claim(int64_t id);
    void Release(Pointer& p, const PointerEvent& e, bool mayClick);
    void SlideOver(Pointer& p, const PointerEvent& e);

    UiSystem& ui_;
    std::array<Pointer, kMaxPointers> pointers_{};
    uint64_t presses_ = 0;
};

}  // namespace engine
