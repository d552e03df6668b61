#include "game/game_scene.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics_system.h"
#include "game/game_camera.h"
#include "game/item_pop.h"
#include "game/run_tape.h"
#include "game/shaft_templates.h"
#include "game_ui/game_ui_scene.h"

namespace vf {

void BuildGameScene(engine::Engine& engine, const GameSceneContent& content) {
    engine.physics().SetGravity(content.gravity);

    engine::GameObject* root = engine.CreateObject("GameManager");
    auto* gm = root->AddComponent<GameManager>();
    WireShaftSettings(engine, root, gm->m_Shaft.m_Settings);
    gm->m_PlayerRoot = engine.CreateObject("PlayerRoot", root);
    gm->m_Dificulty = content.difficulty;
    gm->m_Tape = content.tape;

    // The rig starts where the camera aims at the start, so the first frame adds no depth.
    engine::GameObject* rig = engine.CreateObject("CameraRig", root);
    rig->SetLocalPosition({0, -GameManager::valCameraDownPos, 0});
    auto* gameCamera = rig->AddComponent<GameCamera>();
    engine::GameObject* view = engine.CreateObject("MainCamera", rig);
    gameCamera->m_Camera = view->AddComponent<engine::Camera>();
    gameCamera->m_Camera->SetOrthographicSize(content.cameraOrthographicSize);
    gameCamera->m_Camera->SetClearColor({0.08f, 0.07f, 0.06f, 1});
    // The results' picture is cut from the middle of what the share camera sees: it looks at
    // the height the rig keeps the character at, so that the character is in the picture.
    engine::GameObject* share = engine.CreateObject("ShareCamera", rig);
    share->SetLocalPosition({0, GameManager::valCameraDownPos, 0});
    gameCamera->m_ShareCamera = share->AddComponent<engine::Camera>();
    gameCamera->m_ShareCamera->SetOrthographicSize(content.cameraOrthographicSize);
    gameCamera->m_ShareCamera->SetOffscreenOnly(true);
    gm->m_Camera = gameCamera;
    gm->m_ItemPop = BuildItemPop(engine, root);

    // The interface: a camera for the canvases, the HUD under every dialog, the run's popups.
    engine::GameObject* uiView = engine.CreateObject("UICamera");
    auto* uiCamera = uiView->AddComponent<engine::Camera>();
    uiCamera->SetDepth(1);
    uiCamera->SetOffscreenOnly(true);  // canvases are drawn after the world; this camera draws no sprites
    BuildGameHud(engine, uiCamera, gameCamera->m_Camera);
    BuildGamePopups(engine, uiCamera, content.tape);
}

}  // namespace vf
