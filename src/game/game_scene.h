#pragma once

#include <vector>

#include "engine/fwd.h"
#include "engine/math.h"
#include "game/game_manager.h"

namespace vf {

class RunTape;

// What the game scene is made of, read from the data files.
struct GameSceneContent {
    std::vector<GameManager::DificultyStruct> difficulty;
    engine::Vec2 gravity{0, -9.81f};
    float cameraOrthographicSize = 5;  // world units above and below the view's centre
    RunTape* tape = nullptr;           // records every run, or plays a replay in its place
};

inline constexpr const char* kGameSceneName = "GameScene";
// Builds the game scene's objects: the run controller with its roots, the camera rig and the HUD.
void BuildGameScene(engine::Engine& engine, const GameSceneContent& content);

}  // namespace vf
