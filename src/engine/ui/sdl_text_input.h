#pragma once

#include "engine/ui/text_input.h"

namespace engine {

// Text input over SDL: SDL_StartTextInput / SDL_StopTextInput, and the IME's candidate window
// placed at the focused field (given in window pixels by the mapping the application supplies).
// Turns text input off when made, since SDL starts with it on.
class SdlTextInput : public TextInputBackend {
public:
    // Maps a design-space rect to window pixels; the renderer's letterbox knows how.
    using ToWindowRect = UiRect (*)(const UiRect& designRect, void* context);

    explicit SdlTextInput(ToWindowRect toWindow = nullptr, void* context = nullptr);
    void StartTextInput() override;
    void StopTextInput() override;
    void SetTextInputRect(const UiRect& designRect) override;

private:
    ToWindowRect toWindow_;
    void* context_;
};

}  // namespace engine
