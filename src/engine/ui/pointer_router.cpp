/*
 * Turns pointer events into presses, releases and clicks on selectables. Feed finds the slot of
 * the event's pointer: a press runs HitTest and stores the result as the target, a move may hand
 * the target over, and a release or cancel empties the slot and notifies the target. HitTest
 * depends on the walk visiting objects in drawing order, since a later hit replaces an earlier
 * one. A slot may be down with a null target, when the press landed on nothing that handles it.
 */
#include "engine/ui/pointer_router.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

// Climbs from the hit graphic to the nearest enabled selectable, so a press on a button's label
// reaches the button. The canvas object itself is still searched before the climb stops.
Selectable* HandlerOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& b : o->behaviours()) {
            auto* s = dynamic_cast<Selectable*>(b.get());
            if (s && s->enabled()) return s;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool TakesPointer(const GameObject& object, const UiPlacement& placement, Vec2 position) {
    for (const auto& b : object.behaviours()) {
        const auto* g = dynamic_cast<const Graphic*>(b.get());
        // The first enabled raycast target decides for the whole object, as all its graphics share
        // one placement.
        if (g && g->enabled() && g->raycastTarget()) return placement.ToDesignRect().Contains(position);
    }
    return false;
}

}  // namespace

Selectable* PointerRouter::HitTest(Vec2 position) {
    Selectable* top = nullptr;
    for (Canvas* canvas : ui_.SortedCanvases()) {
        WalkCanvas(*canvas, [&](GameObject& object, const UiPlacement& placement) {
            if (!TakesPointer(object, placement, position)) return;
            Selectable* handler = HandlerOf(object);
            // Keeps the `top` found so far, so a button under a non-interactable one still gets
            // the press.
            if (handler && !handler->interactable()) return;  // lets the pointer through
            top = handler;                                    // null: blocks what lies beneath
        });
    }
    return top;
}

PointerRouter::Pointer* PointerRouter::Find(int64_t id) {
    for (Pointer& p : pointers_) {
        if (p.down && p.id == id) return &p;
    }
    return nullptr;
}

PointerRouter::Pointer* PointerRouter::Claim(int64_t id) {
    for (Pointer& p : pointers_) {
        if (!p.down) {
            p = Pointer{id, true, {}};
            return &p;
        }
    }
    return nullptr;  // more fingers than any device reports: the extra one is ignored
}

Selectable* PointerRouter::HeldBy(int64_t pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.down && p.id == pointerId) return p.target.Get();
    }
    return nullptr;
}

size_t PointerRouter::pointersDown() const {
    size_t n = 0;
    for (const Pointer& p : pointers_) n += p.down ? 1 : 0;
    return n;
}

void PointerRouter::Release(Pointer& p, const PointerEvent& e, bool mayClick) {
    Selectable* target = p.target.Get();
    // The slot is emptied before any handler runs, so code called from a click already finds this
    // pointer up.
    p = Pointer{};
    if (!target || !target->isActiveAndEnabled()) return;
    // A cancel carries no real position, but mayClick is false for it and HitTest is not reached.
    const bool click = mayClick && HitTest(e.position) == target;
    target->HandlePointerUp(e, click);
}

void PointerRouter::SlideOver(Pointer& p, const PointerEvent& e) {
    Selectable* held = p.target.Get();
    if (!held || !held->slidesOver() || !held->isActiveAndEnabled()) return;
    Selectable* under = HitTest(e.position);
    // Over empty space or an element that does not slide over, the held element keeps the pointer.
    if (!under || under == held || !under->slidesOver()) return;
    // The new target is stored before the handlers run, so HeldBy already names it during both
    // calls. The old element is released first, then the new one pressed.
    p.target = under;
    held->HandlePointerUp(e, false);
    under->HandlePointerDown(e);
}

void PointerRouter::Feed(const PointerEvent& e) {
    Pointer* p = Find(e.pointerId);
    // Counted before the slot is looked at, so a release with no matching press counts too;
    // cancels do not.
    if (e.kind == PointerEvent::Kind::Down || e.kind == PointerEvent::Kind::Up) ++presses_;
    switch (e.kind) {
        case PointerEvent::Kind::Down: {
            if (p) Release(*p, PointerEvent::Cancel(e.pointerId), false);  // a lost release
            Selectable* target = HitTest(e.position);
            TextInputRouter& text = ui_.textInput();
            // Pressing the focused field again keeps its focus; a press on anything else, or on
            // nothing, ends it before the new target hears of the press.
            if (text.focused() && text.focused() != target) text.ClearFocus();
            Pointer* claimed = Claim(e.pointerId);
            if (!claimed) return;
            claimed->target = target;
            if (target) target->HandlePointerDown(e);
            break;
        }
        case PointerEvent::Kind::Move:
            if (p) SlideOver(*p, e);
            break;
        case PointerEvent::Kind::Up:
            if (p) Release(*p, e, true);
            break;
        case PointerEvent::Kind::Cancel:
            if (p) Release(*p, e, false);
            break;
    }
}

void PointerRouter::CancelAll() {
    for (Pointer& p : pointers_) {
        if (p.down) Release(p, PointerEvent::Cancel(p.id), false);
    }
}

}  // namespace engine
