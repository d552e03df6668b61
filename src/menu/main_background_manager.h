#pragma once

#include <array>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/template_registry.h"
#include "game/object_pool.h"
#include "game/shaft_layout.h"
#include "game/trap_piece_owner.h"

namespace vf {

class GameBackground;
class GameBGM;
class GameCamera;
class GameItemGold;
class GameItemTime;
class GameRope;
class GameTrap;

// The shaft that plays by itself behind the menu: the run's layout rules (ShaftLayout) with this
// manager's own roots and pools, the camera descending a fixed 1 pixel per frame, patterns from
// one flat list with 3 item lines after each, and silent traps taking their pieces from here.
class MainBackgroundManager : public engine::Behaviour, public ITrapPieceOwner {
public:
    static constexpr float valCameraSpeed = 1;  // pixels per frame, on purpose not per second
    static constexpr int valTrapLineCount = 3;  // item lines after each pattern

    static MainBackgroundManager* instance() { return s_instance.Get(); }

    // Scene settings; the shaft's roots and templates are m_Shaft.m_Settings.
    GameCamera* m_Camera = nullptr;
    engine::GameObject* m_BGMRoot = nullptr;
    engine::Prefab m_BGMPrefab;
    std::vector<engine::Prefab> m_TrapPrefab;

    // Made by Init
    GameBGM* m_BGM = nullptr;
    GameBackground* m_Background = nullptr;
    // Rope, item and piece pools, the rope columns and the object line counters.
    ShaftLayout m_Shaft;
    TrapPatternPools m_Trap;  // one pool per entry of m_TrapPrefab
    engine::Vec3 m_CameraPos{0, 0, 0};

    // Makes the music and the background, the empty pools and the first rope. Called by the menu
    // controller on the menu's first frame.
    void Init();
    bool isInitialised() const { return m_Initialised; }

    GameRope* SpawnRope(int ropeIndex, float posY, float height) {
        return m_Shaft.SpawnRope(ropeIndex, posY, height);
    }
    GameItemGold* SpawnItemGold(int itemIndex, float posY) { return m_Shaft.SpawnItemGold(itemIndex, posY); }
    GameItemTime* SpawnItemTime(int itemIndex, float posY) { return m_Shaft.SpawnItemTime(itemIndex, posY); }
    GameTrap* SpawnTrap(int trapIndex, float posY);
    engine::GameObject* SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) override;
    void DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) override;
    bool PlaysTrapSounds() const override { return false; }

    // One object line at m_NextObjectLineY: a pattern when one is due, otherwise an item line.
    void ObjectLineStep();

protected:
    void OnCreate() override;
    void Update() override;

private:
    float CameraY() const;
    void Recycle(float limit);

    bool m_Initialised = false;
    static inline engine::Ref<MainBackgroundManager> s_instance;
    engine::Connection m_LiveOwner;  // a live trap-piece owner from creation until destruction
};

}  // namespace vf
