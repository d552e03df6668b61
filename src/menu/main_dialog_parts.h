#pragma once

#include "engine/connection.h"
#include "engine/engine.h"
#include "engine/fwd.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_style.h"
#include "framework/ui_build.h"

namespace vf::menu_ui {

// The dark brown ink of texts on the dialogs' light panels.
inline constexpr engine::Color kDialogText{0.2f, 0.13f, 0.06f, 1};

// A popup's canvas with a backdrop that takes the pointers and a frame of `size` in the middle.
template <class T>
T* MakePopup(engine::Engine& engine, engine::GameObject* parent, const char* name, engine::Vec2 size) {
    engine::Canvas* canvas = ui::MakeCanvas(engine, name, 0, parent);
    engine::GameObject& root = canvas->gameObject();
    ui::AddImage(*ui::MakeStretched(engine, &root, "Backdrop"), "", {0, 0, 0, 0.55f});
    engine::GameObject* frame = ui::MakeRect(engine, &root, "Frame", {0.5f, 0.5f}, {0, 0}, size);
    ui::AddImage(*frame, "dialog_frame");
    auto* popup = root.AddComponent<T>();
    popup->m_Canvas = canvas;
    popup->m_FrameTransform = frame;
    return popup;
}

// A text in the panel's ink.
engine::Text* MakeLabel(engine::Engine& engine, engine::GameObject* parent, const char* name,
                        engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, int fontSize);

// The dialog's title on a ribbon across the top of its frame; gives the title text.
engine::Text* MakeTitle(engine::Engine& engine, engine::GameObject* frame);

// The round close button in the frame's top-right corner, with the click sound. The sound's
// registration goes into `clicks` (the dialog's), like every listener of the dialog's buttons.
engine::Button* MakeCloseButton(engine::Engine& engine, engine::GameObject* frame, const char* name,
                                engine::AudioSource* sound, engine::Connections& clicks);

// A button of `sprite` that shows `pressedSprite` while held, with the click sound.
engine::Button* MakePictureButton(engine::Engine& engine, engine::GameObject* parent, const char* name,
                                  engine::Vec2 pos, engine::Vec2 size, const char* sprite,
                                  const char* pressedSprite, engine::AudioSource* sound,
                                  engine::Connections& clicks);

}  // namespace vf::menu_ui
