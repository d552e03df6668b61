#pragma once

#include <array>
#include <vector>

#include "engine/fwd.h"
#include "engine/template_registry.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_rope.h"
#include "game/object_pool.h"
#include "game/trap_piece_kind.h"

namespace vf {

class GameTrap;

// Makes a copy of a template under parent at local zero, scale one, no rotation; none for an empty
// template. Both shaft owners place everything they make this way.
engine::GameObject* SpawnUnder(engine::Engine& engine, engine::GameObject* parent,
                               const engine::Prefab& prefab);

// What the scene's builder gives a shaft owner (the run controller or the attract mode): the roots
// its background, ropes, items and trap patterns go under, and the shaft's templates.
struct ShaftSettings {
    engine::GameObject* m_BackgroundRoot = nullptr;
    engine::GameObject* m_RopeRoot = nullptr;
    engine::GameObject* m_ItemRoot = nullptr;
    engine::GameObject* m_TrapRoot = nullptr;
    engine::Prefab m_BackgroundPreafab;
    engine::Prefab m_RopePrefab;
    engine::Prefab m_ItemTimePrefab;
    engine::Prefab m_ItemGoldPrefab;
    std::array<engine::Prefab, kTrapPieceKinds> m_TrapPiecePrefab;
};

// The pools of one list of trap-pattern templates, one pool per template.
using TrapPatternPools = std::vector<ObjectPool<GameTrap>>;

// The layout rules of the shaft, shared by the run controller and the menu's attract mode: the
// rope, item, trap piece and trap pattern pools, the five rope columns, the object lines and
// recycling. Each owner gives its own settings and pattern lists and keeps its own names and
// operations on top.
class ShaftLayout {
public:
    static constexpr int valArraySize = ObjectPool<GameRope>::kSize;
    static constexpr float valSpawnDistance = 1280;
    static constexpr float valDestroyDistance = 1280;
    static constexpr float valRopeXSpace = 200;
    static constexpr float valRopeYSpaceMin = 100;
    static constexpr float valRopeYSpaceMax = 400;
    static constexpr float valRopeHeightMin = 300;
    static constexpr float valRopeHeightMax = 2000;
    static constexpr int valRopeCount = 5;
    static constexpr float valRopeFistSpawnY = 500;
    static constexpr float valRopeFirstSpawnHeight = 1000;
    static constexpr float valObjectFirstSpawnY = -450;
    static constexpr float valItemYSpace = 200;
    static constexpr float valItemXSpace = 200;
    static constexpr int valItemCount = 4;
    static constexpr int valItemGoldLineMinCount = 1;
    static constexpr int valItemGoldLineMaxCount = 3;
    static constexpr int valItemTimeLineMinCount = 4;
    static constexpr int valItemTimeLineMaxCount = 6;

    // Written by the scene's builder, read from the first frame on.
    ShaftSettings m_Settings;

    // Pools and placement state, with the names the owners use.
    ObjectPool<GameRope> m_Rope;
    ObjectPool<GameItemTime> m_ItemTime;
    ObjectPool<GameItemGold> m_ItemGold;
    std::array<ObjectPool<engine::GameObject>, kTrapPieceKinds> m_TrapPiece;
    std::array<float, valRopeCount> m_NextRopePointY{};
    float m_NextObjectLineY = 0;
    int m_SpawnTrapLineCount = 0;
    int m_SpawnGoldLineCount = 0;
    int m_SpawnTimeLineCount = 0;
    int m_LastedSpawnTrapIndex = -1;

    // Empty pools, every column's next top at 500, the first rope in the middle column, the first
    // object line at -450 and fresh item counters.
    // `random`: the source the layout draws from; none: the engine's.
    void Begin(engine::Engine& engine, engine::Random* random = nullptr);

    GameRope* SpawnRope(int ropeIndex, float posY, float height);
    GameItemGold* SpawnItemGold(int itemIndex, float posY);
    GameItemTime* SpawnItemTime(int itemIndex, float posY);
    engine::GameObject* SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type);
    void DestroyTrapPiece(const std::vector<engine::GameObject*>* piece);
    // Takes a pattern of templates[index] from pools[index] (made under the trap root when the pool
    // has room) and places its top at posY; none for an index out of range or a full pool.
    GameTrap* SpawnTrap(TrapPatternPools& pools, const std::vector<engine::Prefab>& templates, int index,
                        float posY);

    // Fills pools with the patterns of templates that can be in play at once, each placed once so
    // that its pieces are made too, and adds them to `placed`, still in play. Every pattern in play
    // starts at most 1280 below the camera and goes 1280 above it; the next pattern of the same
    // template is at least two pattern lines further down, each followed by itemLineCount item lines.
    void FillTrapPools(TrapPatternPools& pools, const std::vector<engine::Prefab>& templates,
                       int itemLineCount, std::vector<GameTrap*>& placed);
    // How many patterns of one template, height tall, can be in play at once when the shortest
    // pattern of its list is shortest tall.
    static int PatternsInPlay(float height, float shortest, int itemLineCount);

    // Returns ropes whose bottom, and items whose y, is at or above limit.
    void RecycleRopesAndItems(float limit);
    // Returns patterns whose bottom is at or above limit.
    static void RecycleTraps(TrapPatternPools& pools, float limit);
    // Lays every column's next rope whose top is at or above spawnLimit.
    void RopeColumnsStep(float spawnLimit);
    // Lays the column's next rope when its top is at or above spawnLimit; a full pool keeps it due.
    void RopeColumnStep(int column, float spawnLimit);
    // Whether the next object line is within spawnLimit.
    bool ObjectLineDue(float spawnLimit) const { return m_NextObjectLineY >= spawnLimit; }
    // The pattern index for a trap line among templateCount templates, skipping the last one used,
    // clamped to the pools there are; stored as the last index.
    int ChooseTrapIndex(int templateCount, int poolCount);
    // One pattern line: a pattern chosen among templates at the next object line, which moves down
    // by the pattern's height and is followed by itemLineCount item lines. A full pool leaves the
    // line due for the next frame.
    void TrapLineStep(TrapPatternPools& pools, const std::vector<engine::Prefab>& templates,
                      int itemLineCount);
    // One item line: at most one coin and one time item, never in the same column.
    void ItemLineStep();

    engine::GameObject* SpawnObject(engine::GameObject* parent, const engine::Prefab& prefab);

private:
    engine::Engine* engine_ = nullptr;
    engine::Random* random_ = nullptr;
};

}  // namespace vf
