#pragma once

#include <vector>

#include "engine/fwd.h"
#include "engine/ref.h"

namespace vf {

// The canvases of the services' full-screen overlays (the ad, then the leaderboard view), topmost
// first, for the keyboard focus and the popups of a scene: while one shows, the keys move over its
// buttons and the back key reaches no popup under it.
std::vector<engine::Ref<engine::Canvas>> FocusOverlays();

}  // namespace vf
