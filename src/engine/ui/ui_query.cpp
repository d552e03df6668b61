/*
 * Answers name lookups by walking the canvases in the same order they are drawn, keeping the
 * objects that carry an enabled Selectable. Both queries share ForEachElement and differ only in
 * what they collect. Each call walks the whole UI again and caches nothing.
 */
#include "engine/ui/ui_query.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

bool IsElement(const GameObject& object) {
    for (const auto& b : object.behaviours()) {
        const auto* s = dynamic_cast<const Selectable*>(b.get());
        // A disabled Selectable does not end the search, as a later behaviour may still qualify.
        if (s && s->enabled()) return true;
    }
    return false;
}

// visit(GameObject&, const UiRect&) for every element, bottom first.
template <class Visit>
void ForEachElement(UiSystem& ui, Visit&& visit) {
    for (Canvas* canvas : ui.SortedCanvases()) {
        WalkCanvas(*canvas, [&](GameObject& object, const UiPlacement& placement) {
            if (IsElement(object)) visit(object, placement.ToDesignRect());
        });
    }
}

}  // namespace

std::vector<std::string> ActiveUiElementNames(UiSystem& ui) {
    std::vector<std::string> names;
    ForEachElement(ui, [&](GameObject& object, const UiRect&) { names.push_back(object.name()); });
    return names;
}

std::optional<UiRect> FindActiveUiElement(UiSystem& ui, std::string_view name) {
    std::optional<UiRect> found;
    ForEachElement(ui, [&](GameObject& object, const UiRect& rect) {
        // Later matches overwrite earlier ones; the walk goes bottom first, so the topmost
        // remains.
        if (object.name() == name) found = rect;
    });
    return found;
}

}  // namespace engine
