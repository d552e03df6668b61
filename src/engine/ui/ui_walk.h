#pragma once

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_placement.h"

namespace engine {

// Visits the active objects of a canvas in drawing order (an object before its children, children
// in order) with each one's resolved placement: visit(GameObject&, const UiPlacement&). Objects
// without a RectTransform pass their parent's placement on; a canvas further down is skipped (it
// draws on its own). Allocates nothing.
template <class Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit);

namespace detail {
template <class Visit>
void WalkUiNode(GameObject& object, const UiPlacement& parent, Visit& visit) {
    if (!object.activeInHierarchy() || object.GetComponent<Canvas>()) return;
    const auto* rt = object.GetComponent<RectTransform>();
    const UiPlacement placement = rt ? rt->ResolveUnder(parent) : parent;
    visit(object, placement);
    for (GameObject* child : object.children()) WalkUiNode(*child, placement, visit);
}
}  // namespace detail

template <class Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
    GameObject& root = canvas.gameObject();
    if (!canvas.isActiveAndEnabled()) return;
    const UiPlacement placement = CanvasPlacement();
    visit(root, placement);
    for (GameObject* child : root.children()) detail::WalkUiNode(*child, placement, visit);
}

}  // namespace engine
