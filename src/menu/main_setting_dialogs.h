#pragma once

#include <vector>

namespace engine {
class AudioSource;
class Engine;
class GameObject;
}  // namespace engine

namespace vf {

class Popup;
struct MainSceneContent;

// Builds the settings dialog, the three cloud dialogs and the coupon entry under parent; their
// buttons and toggles click on `sound`. Gives them in the order the popup manager initialises them.
std::vector<Popup*> BuildSettingDialogs(engine::Engine& engine, engine::GameObject* parent,
                                        const MainSceneContent& content, engine::AudioSource* sound);

}  // namespace vf
