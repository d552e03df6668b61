/*
 * Builds the pieces the menu dialogs share: labels, the title ribbon, close buttons and picture
 * buttons. Each function places its objects under the given parent and returns the component the
 * caller works with. The button makers connect only the click sound, so the caller still has to
 * add the action itself.
 */
#include "menu/main_dialog_parts.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/ui_sound.h"

namespace vf::menu_ui {

engine::Text* MakeLabel(engine::Engine& engine, engine::GameObject* parent, const char* name,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, int fontSize) {
    return ui::AddText(*ui::MakeRect(engine, parent, name, anchor, pos, size), fontSize,
                       engine::HorizontalAlign::Center, kDialogText);
}

engine::Text* MakeTitle(engine::Engine& engine, engine::GameObject* frame) {
    engine::GameObject* ribbon = ui::MakeRect(engine, frame, "TitleRibbon", {0.5f, 1}, {0, -10}, {800, 140});
    // The ribbon is only decoration, so it lets pointers pass, unlike the backdrop.
    ui::AddImage(*ribbon, "panel_header", ui::Pointers::Pass);
    engine::Text* title =
        ui::AddText(*ui::MakeRect(engine, ribbon, "Title", {0.5f, 0.5f}, {0, 4}, {560, 90}), 56);
    title->SetBold(true);
    return title;
}

engine::Button* MakeCloseButton(engine::Engine& engine, engine::GameObject* frame, const char* name,
                                engine::AudioSource* sound, engine::Connections& clicks) {
    // The anchor (1, 1) is the frame's top-right corner, so the negative offsets move the button
    // 46 units inwards on both axes.
    engine::GameObject* close = ui::MakeRect(engine, frame, name, {1, 1}, {-46, -46}, {120, 120});
    engine::Button* button = ui::AddButton(*close, "icon_close");
    clicks += ui::AddClickSound(*button, sound);
    return button;
}

engine::Button* MakePictureButton(engine::Engine& engine, engine::GameObject* parent, const char* name,
                                  engine::Vec2 pos, engine::Vec2 size, const char* sprite,
                                  const char* pressedSprite, engine::AudioSource* sound,
                                  engine::Connections& clicks) {
    engine::GameObject* o = ui::MakeRect(engine, parent, name, {0.5f, 0.5f}, pos, size);
    engine::Button* button = ui::AddButton(*o, sprite);
    // The pressed sprite is used by the SpriteSwap transition, so these two settings belong
    // together.
    button->SetTransition(engine::Button::Transition::SpriteSwap);
    button->SetPressedSprite(pressedSprite);
    clicks += ui::AddClickSound(*button, sound);
    return button;
}

}  // namespace vf::menu_ui
