/*
 * Keeps an endless shaft scrolling by moving a camera down and renewing what surrounds it. Update
 * does nothing until Init has run; after that each frame moves the camera, recycles what was left
 * behind, then extends the ropes and adds an object line if one is due. The layout work goes to
 * m_Shaft, which is handed this class's pattern pools and templates.
 */
#include "menu/main_background_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "framework/game_bgm.h"
#include "game/game_background.h"
#include "game/game_camera.h"
#include "game/game_trap.h"

namespace vf {

void MainBackgroundManager::OnCreate() {
    s_instance = this;
    m_LiveOwner = RegisterTrapPieceOwner(*this, TrapPieceOwnerRank::AttractMode);
}

void MainBackgroundManager::Init() {
    engine::GameObject* music = SpawnUnder(engine(), m_BGMRoot, m_BGMPrefab);
    m_BGM = music ? music->GetComponent<GameBGM>() : nullptr;
    const ShaftSettings& shaft = m_Shaft.m_Settings;
    engine::GameObject* background = SpawnUnder(engine(), shaft.m_BackgroundRoot, shaft.m_BackgroundPreafab);
    m_Background = background ? background->GetComponent<GameBackground>() : nullptr;

    m_Trap.clear();
    m_Trap.resize(m_TrapPrefab.size());
    m_Shaft.Begin(engine());  // first rope, first object line at -450, a pattern first
    m_CameraPos = {0, 0, 0};
    m_Initialised = true;
}

float MainBackgroundManager::CameraY() const {
    // Without a camera the height counts as 0, so the limits in Update stay fixed.
    return m_Camera ? m_Camera->gameObject().localPosition().y : 0;
}

void MainBackgroundManager::Update() {
    if (!m_Initialised) return;
    m_CameraPos.y -= valCameraSpeed;
    if (m_Camera) m_Camera->MovePosition(m_CameraPos);
    // Read from the camera's object rather than from m_CameraPos, so the background and both
    // limits follow the camera itself.
    const float cameraY = CameraY();
    if (m_Background) m_Background->ScrollBackground(cameraY);

    // Down is negative y, so the recycle limit adds a distance to the camera's height and the
    // spawn limit subtracts one.
    Recycle(cameraY + ShaftLayout::valDestroyDistance);
    const float spawnLimit = cameraY - ShaftLayout::valSpawnDistance;
    m_Shaft.RopeColumnsStep(spawnLimit);
    // An if and not a loop: a frame adds at most one object line.
    if (m_Shaft.ObjectLineDue(spawnLimit)) ObjectLineStep();
}

void MainBackgroundManager::Recycle(float limit) {
    m_Shaft.RecycleRopesAndItems(limit);
    // The patterns are recycled separately because their pools live here and not in m_Shaft.
    ShaftLayout::RecycleTraps(m_Trap, limit);
}

void MainBackgroundManager::ObjectLineStep() {
    // Without any pattern template the shaft carries on with item lines only.
    if (m_Shaft.m_SpawnTrapLineCount <= 0 && !m_TrapPrefab.empty()) {
        m_Shaft.TrapLineStep(m_Trap, m_TrapPrefab, valTrapLineCount);
        return;
    }
    m_Shaft.ItemLineStep();
}

GameTrap* MainBackgroundManager::SpawnTrap(int trapIndex, float posY) {
    return m_Shaft.SpawnTrap(m_Trap, m_TrapPrefab, trapIndex, posY);
}

engine::GameObject* MainBackgroundManager::SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) {
    return m_Shaft.SpawnTrapPiece(parent, type);
}

void MainBackgroundManager::DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) {
    m_Shaft.DestroyTrapPiece(piece);
}

}  // namespace vf
