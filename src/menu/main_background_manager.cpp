#include "menu/main_background_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "framework/game_bgm.h"
#include "game/game_background.h"
#include "game/game_camera.h"
#include "game/game_manager.h"
#include "game/game_trap.h"

namespace vf {

using GM = GameManager;

void MainBackgroundManager::OnCreate() {
    s_instance = this;
    m_LiveOwner = RegisterTrapPieceOwner(*this, TrapPieceOwnerRank::AttractMode);
}

void MainBackgroundManager::Init() {
    engine::GameObject* music = SpawnUnder(engine(), m_BGMRoot, m_BGMPrefab);
    m_BGM = music ? music->GetComponent<GameBGM>() : nullptr;
    engine::GameObject* background = SpawnUnder(engine(), m_BackgroundRoot, m_BackgroundPreafab);
    m_Background = background ? background->GetComponent<GameBackground>() : nullptr;

    m_Trap.clear();
    m_Trap.resize(m_TrapPrefab.size());
    m_Shaft.Begin(engine(),
                  ShaftLayout::SettingsOf(*this));  // first rope, first object line at -450, a pattern first
    m_CameraPos = {0, 0, 0};
    m_Initialised = true;
}

float MainBackgroundManager::CameraY() const {
    return m_Camera ? m_Camera->gameObject().localPosition().y : 0;
}

void MainBackgroundManager::Update() {
    if (!m_Initialised) return;
    m_CameraPos.y -= valCameraSpeed;
    if (m_Camera) m_Camera->MovePosition(m_CameraPos);
    const float cameraY = CameraY();
    if (m_Background) m_Background->ScrollBackground(cameraY);

    Recycle(cameraY + GM::valDestroyDistance);
    const float spawnLimit = cameraY - GM::valSpawnDistance;
    for (int c = 0; c < GM::valRopeCount; ++c) m_Shaft.RopeColumnStep(c, spawnLimit);
    if (spawnLimit <= m_Shaft.m_NextObjectLineY) ObjectLineStep();
}

void MainBackgroundManager::Recycle(float limit) {
    m_Shaft.RecycleRopesAndItems(limit);
    for (auto& pool : m_Trap) {
        pool.WalkActive([limit](GameTrap& trap) {
            if (trap.GetBotPosition() >= limit) trap.Destroy();
        });
    }
}

void MainBackgroundManager::ObjectLineStep() {
    // Without any pattern template the shaft carries on with item lines only.
    if (m_Shaft.m_SpawnTrapLineCount <= 0 && !m_TrapPrefab.empty()) {
        const int count = static_cast<int>(m_TrapPrefab.size());
        const int index = m_Shaft.ChooseTrapIndex(count, static_cast<int>(m_Trap.size()));
        if (GameTrap* pattern = SpawnTrap(index, m_Shaft.m_NextObjectLineY)) {
            m_Shaft.m_NextObjectLineY -= pattern->trapPatternHeight();
            m_Shaft.m_SpawnTrapLineCount = valTrapLineCount;
        }
        return;  // a full pool leaves the line due for the next frame
    }
    m_Shaft.ItemLineStep();
}

GameTrap* MainBackgroundManager::SpawnTrap(int trapIndex, float posY) {
    if (trapIndex < 0 || static_cast<size_t>(trapIndex) >= m_Trap.size()) return nullptr;
    const engine::Prefab& prefab = m_TrapPrefab[static_cast<size_t>(trapIndex)];
    GameTrap* trap = m_Trap[static_cast<size_t>(trapIndex)].Take([&]() -> GameTrap* {
        engine::GameObject* o = m_Shaft.SpawnObject(m_TrapRoot, prefab);
        return o ? o->GetComponent<GameTrap>() : nullptr;
    });
    if (trap) trap->Spawn(posY);
    return trap;
}

engine::GameObject* MainBackgroundManager::SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) {
    return m_Shaft.SpawnTrapPiece(parent, type);
}

void MainBackgroundManager::DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) {
    m_Shaft.DestroyTrapPiece(piece);
}

}  // namespace vf
