/*
 * Passes text input calls straight to SDL, mapping the field's rectangle to window pixels and
 * rounding it to whole ones first.
 */
#include "engine/ui/sdl_text_input.h"

#include <SDL.h>

#include <cmath>

namespace engine {

SdlTextInput::SdlTextInput(ToWindowRect toWindow, void* context) : toWindow_(toWindow), context_(context) {
    SDL_StopTextInput();
}

void SdlTextInput::StartTextInput() {
    SDL_StartTextInput();
}

void SdlTextInput::StopTextInput() {
    SDL_StopTextInput();
}

void SdlTextInput::SetTextInputRect(const UiRect& designRect) {
    // Without a mapping SDL is told no rectangle, as design pixels would be misplaced.
    if (!toWindow_) return;
    const UiRect w = toWindow_(designRect, context_);
    SDL_Rect r{static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)),
               static_cast<int>(std::lround(w.width)), static_cast<int>(std::lround(w.height))};
    SDL_SetTextInputRect(&r);
}

}  // namespace engine
