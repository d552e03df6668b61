#pragma once

#include "engine/fwd.h"

namespace vf::platform {
class IDevice;
}

namespace vf {

class GachaReveal;
class MainCharacterPopup;
class MainSkinSelectPopup;

// The template of one character icon, shared by the collection and the detail dialog.
inline constexpr const char* kCharacterIconTemplate = "Menu/CharacterIcon";
// Registers the icon template once; later calls change nothing.
void RegisterCharacterIconTemplate(engine::TemplateRegistry& templates);

struct CharacterDialogs {
    MainCharacterPopup* collection = nullptr;
    MainSkinSelectPopup* detail = nullptr;
    GachaReveal* reveal = nullptr;
};

// The collection, the detail dialog and the reveal between a draw and its detail, under parent.
CharacterDialogs BuildCharacterDialogs(engine::Engine& engine, engine::GameObject* parent,
                                       engine::AudioSource* sound, platform::IDevice* device);

}  // namespace vf
