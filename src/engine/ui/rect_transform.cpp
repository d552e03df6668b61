/*
 * Computes UI rectangles by climbing the object tree. Resolve, ParentPlacementOf and PlacementOf
 * call each other one parent at a time until a Canvas or the root gives the canvas area, then each
 * level is resolved on the way back down. Nothing is cached, so a result reflects the current tree
 * but costs a climb per call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = gameObject().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec3 old = gameObject().localPosition();
    // Keeps z, which the rectangle does not use.
    gameObject().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSize(Vec2 size) {
    const Vec2 parentSize = ParentPlacementOf(gameObject()).size;
    // Anchors already span part of the parent: stretched 0..1 across 800 wide, a width of 300
    // needs a delta of -500.
    sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parentSize.x,
                  size.y - (anchorMax_.y - anchorMin_.y) * parentSize.y};
}

UiLayout RectTransform::layout() const {
    const Vec3 scale = gameObject().localScale();
    return {anchorMin_, anchorMax_, pivot_, anchoredPosition(), sizeDelta_, {scale.x, scale.y}};
}

UiPlacement RectTransform::ResolveUnder(const UiPlacement& parent) const {
    return ResolvePlacement(parent, layout());
}

UiPlacement RectTransform::Resolve() const {
    if (gameObject().GetComponent<Canvas>()) return CanvasPlacement();
    return ResolveUnder(ParentPlacementOf(gameObject()));
}

UiPlacement ParentPlacementOf(const GameObject& object) {
    return object.parent() ? PlacementOf(*object.parent()) : CanvasPlacement();
}

UiPlacement PlacementOf(const GameObject& object) {
    if (object.GetComponent<Canvas>()) return CanvasPlacement();
    if (const auto* rect = object.GetComponent<RectTransform>()) return rect->Resolve();
    return ParentPlacementOf(object);
}

}  // namespace engine
