#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/ui/ui_placement.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// The rectangle of a UI object inside the rectangle of its nearest parent RectTransform or Canvas
// (objects between them without either are passed through). Authored y up (see UiPlacement):
// anchors and pivot run 0..1 from the parent's left and bottom, the anchored position has +y up.
//
// The anchored position IS the object's local position (x, y): moving the object, animating it or
// copying another object's local position moves the rectangle, and there is one source of truth.
// The object's local scale applies about the pivot and to every child; its rotation is not applied
// to UI rectangles. An inactive object is neither drawn nor hit.
class RectTransform : public Behaviour {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 d) { sizeDelta_ = d; }
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // Stretches to the parent's whole rect (anchors 0..1, no size delta, at the anchors).
    void StretchToParent();
    // Sets the size delta so that the resolved size is `size` under the current anchors.
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetSize({width, size().y}); }
    void SetHeight(float height) { SetSize({size().x, height}); }

    // Resolved size, before scales.
    Vec2 size() const { return Resolve().size; }
    // Where the rectangle is on screen: design pixels, y down, after every scale.
    UiRect rect() const { return Resolve().ToDesignRect(); }
    // The full placement, resolved through the parents now.
    UiPlacement Resolve() const;
    // The placement under a parent placement already resolved (the UI walk uses this).
    UiPlacement ResolveUnder(const UiPlacement& parent) const;
    UiLayout layout() const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

// The placement of the rectangle that parents `object`'s rectangle: the nearest ancestor with a
// RectTransform, or the canvas area when a Canvas (or nothing) comes first.
UiPlacement ParentPlacementOf(const GameObject& object);
// The placement the UI walk gives `object` itself: the canvas area for a Canvas, its own rectangle
// for a RectTransform, else its parent's.
UiPlacement PlacementOf(const GameObject& object);

}  // namespace engine
