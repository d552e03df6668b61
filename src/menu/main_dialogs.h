#pragma once

#include <vector>

#include "engine/fwd.h"

namespace vf {

class Popup;
struct MainSceneContent;

// Builds the menu's simple dialogs (exit, credits, message) under parent; gives them in the order
// the popup manager initialises them.
std::vector<Popup*> BuildMainDialogs(engine::Engine& engine, engine::GameObject* parent,
                                     const MainSceneContent& content);

}  // namespace vf
