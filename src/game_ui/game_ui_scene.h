#pragma once

#include "engine/fwd.h"

namespace vf {

class FocusPressWitness;
class GameBaseUI;
class PopupManager;

// Names of the run's interface objects, for whoever needs to find them (tests, the runner's
// scripted input).
inline constexpr const char* kHudLeftButton = "LeftButton";
inline constexpr const char* kHudRightButton = "RightButton";
inline constexpr const char* kHudJumpGrabButton = "JumpGrabButton";
inline constexpr const char* kHudPauseButton = "PauseButton";
inline constexpr const char* kLeaderBoardID = "vinefall_depth";

// The HUD canvas (sorting order 0) with its digits, time bar, warning overlays, control pad,
// pause button and tutorial pages, laid out for thumbs on the 1080 x 1920 design; the best-depth
// line follows `worldCamera`.
GameBaseUI* BuildGameHud(engine::Engine& engine, engine::Camera* uiCamera,
                         engine::Camera* worldCamera = nullptr);
// The run's popup manager with its dialogs: the resume countdown, retire, continue offer, results;
// `witness` hears of the presses the keys make on them.
PopupManager* BuildGamePopups(engine::Engine& engine, engine::Camera* uiCamera,
                              FocusPressWitness* witness = nullptr);

}  // namespace vf
