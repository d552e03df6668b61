#pragma once

#include <array>
#include <vector>

#include "engine/template_registry.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_rope.h"
#include "game/object_pool.h"
#include "game/trap_piece_kind.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace vf {

// Makes a copy of a template under parent at local zero, scale one, no rotation; none for an empty
// template. Both shaft owners place everything they make this way.
engine::GameObject* SpawnUnder(engine::Engine& engine, engine::GameObject* parent,
                               const engine::Prefab& prefab);

// The layout rules of the shaft, shared by the run controller and the menu's attract mode: the
// rope, item and trap piece pools, the five rope columns and the item lines. Each owner gives its
// own roots and templates and keeps its own names and operations on top.
class ShaftLayout {
public:
    struct Settings {
        engine::GameObject* ropeRoot = nullptr;
        engine::GameObject* itemRoot = nullptr;
        engine::Prefab ropePrefab;
        engine::Prefab itemGoldPrefab;
        engine::Prefab itemTimePrefab;
        std::array<engine::Prefab, kTrapPieceKinds> trapPiecePrefab;
    };

    // Pools and placement state, with the names the owners use.
    ObjectPool<GameRope> m_Rope;
    ObjectPool<GameItemTime> m_ItemTime;
    ObjectPool<GameItemGold> m_ItemGold;
    std::array<ObjectPool<engine::GameObject>, kTrapPieceKinds> m_TrapPiece;
    std::array<float, 5> m_NextRopePointY{};
    float m_NextObjectLineY = 0;
    int m_SpawnTrapLineCount = 0;
    int m_SpawnGoldLineCount = 0;
    int m_SpawnTimeLineCount = 0;
    int m_LastedSpawnTrapIndex = -1;

    // The settings of a shaft owner (the run controller or the attract mode), read from the fields
    // both name alike.
    template <class Owner>
    static Settings SettingsOf(const Owner& owner) {
        Settings s;
        s.ropeRoot = owner.m_RopeRoot;
        s.itemRoot = owner.m_ItemRoot;
        s.ropePrefab = owner.m_RopePrefab;
        s.itemGoldPrefab = owner.m_ItemGoldPrefab;
        s.itemTimePrefab = owner.m_ItemTimePrefab;
        s.trapPiecePrefab = owner.m_TrapPiecePrefab;
        return s;
    }

    // Empty pools, every column's next top at 500, the first rope in the middle column, the first
    // object line at -450 and fresh item counters.
    void Begin(engine::Engine& engine, const Settings& settings);

    GameRope* SpawnRope(int ropeIndex, float posY, float height);
    GameItemGold* SpawnItemGold(int itemIndex, float posY);
    GameItemTime* SpawnItemTime(int itemIndex, float posY);
    engine::GameObject* SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type);
    void DestroyTrapPiece(const std::vector<engine::GameObject*>* piece);

    // Returns ropes whose bottom, and items whose y, is at or above limit.
    void RecycleRopesAndItems(float limit);
    // Lays the column's next rope when its top is at or above spawnLimit; a full pool keeps it due.
    void RopeColumnStep(int column, float spawnLimit);
    // The pattern index for a trap line among templateCount templates, skipping the last one used,
    // clamped to the pools there are; stored as the last index.
    int ChooseTrapIndex(int templateCount, int poolCount);
    // One item line: at most one coin and one time item, never in the same column.
    void ItemLineStep();

    engine::GameObject* SpawnObject(engine::GameObject* parent, const engine::Prefab& prefab);

private:
    engine::Engine* engine_ = nullptr;
    Settings settings_;
};

}  // namespace vf
