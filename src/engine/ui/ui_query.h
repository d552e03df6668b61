#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace engine {

class UiSystem;

// Looks up UI elements by their object's name, for scripts and tools. An element is an object that
// takes pointers (a button, a toggle, an input field: an enabled Selectable) and is active in the
// hierarchy of an enabled canvas; whether it is interactable does not matter.

// Every element's name, canvases in drawing order and, within one, in drawing order; a name that
// several elements share comes as often as it is found.
std::vector<std::string> ActiveUiElementNames(UiSystem& ui);
// Where the element of that name is on screen (design pixels, y down); the topmost when several
// share it; nothing when none is active.
std::optional<UiRect> FindActiveUiElement(UiSystem& ui, std::string_view name);

}  // namespace engine
