/*
 * Stops the build if the header's constants differ from SDL's own.
 */
#include "engine/ui/sdl_pointer_filter.h"

#include <SDL.h>

namespace engine {

static_assert(kSdlTouchMouseId == SDL_TOUCH_MOUSEID);
static_assert(kSdlMouseTouchId == static_cast<int64_t>(SDL_MOUSE_TOUCHID));

}  // namespace engine
