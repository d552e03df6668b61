#include "framework/game_bgm.h"

namespace vf {

void GameBGM::OnCreate() {
    s_instance = this;
}

void GameBGM::UpdateOnOff() {}

}  // namespace vf
