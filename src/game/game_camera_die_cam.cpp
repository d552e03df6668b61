// The results picture of the camera rig.
#include "game/game_camera.h"

namespace vf {

// The engine gives game code no way yet to render the share camera into a sprite, so there is no
// picture: the results leave it blank. Replaced by the capture over the engine's render target.
std::string GameCamera::GetDieCamSprite(float /*div*/) {
    return {};
}

}  // namespace vf
