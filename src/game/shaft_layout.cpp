#include "game/shaft_layout.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_manager.h"
#include "game/game_rope.h"

namespace vf {

namespace {
using GM = GameManager;

// Random integer from lo to hi, both included.
int RandomInclusive(engine::Random& r, int lo, int hi) {
    return r.RangeIntExclusive(lo, hi + 1);
}
}  // namespace

void ShaftLayout::Begin(engine::Engine& engine, const Settings& settings) {
    engine_ = &engine;
    settings_ = settings;
    m_Rope = {};
    m_ItemTime = {};
    m_ItemGold = {};
    m_TrapPiece = {};
    m_NextRopePointY.fill(GM::valRopeFistSpawnY);
    if (GameRope* first = SpawnRope(3, m_NextRopePointY[2], GM::valRopeFirstSpawnHeight)) {
        m_NextRopePointY[2] = first->GetBotPositionY() -
                              engine.random().RangeFloatInclusive(GM::valRopeYSpaceMin, GM::valRopeYSpaceMax);
    }
    m_NextObjectLineY = GM::valObjectFirstSpawnY;
    m_SpawnTrapLineCount = 0;
    m_SpawnGoldLineCount =
        RandomInclusive(engine.random(), GM::valItemGoldLineMinCount, GM::valItemGoldLineMaxCount);
    m_SpawnTimeLineCount =
        RandomInclusive(engine.random(), GM::valItemTimeLineMinCount, GM::valItemTimeLineMaxCount);
    m_LastedSpawnTrapIndex = -1;
}

engine::GameObject* SpawnUnder(engine::Engine& engine, engine::GameObject* parent,
                               const engine::Prefab& prefab) {
    engine::GameObject* copy = engine.Instantiate(prefab, parent);
    if (!copy) return nullptr;
    copy->SetLocalPosition({0, 0, 0});
    copy->SetLocalScale({1, 1, 1});
    copy->SetLocalRotation(0);
    return copy;
}

engine::GameObject* ShaftLayout::SpawnObject(engine::GameObject* parent, const engine::Prefab& prefab) {
    return SpawnUnder(*engine_, parent, prefab);
}

GameRope* ShaftLayout::SpawnRope(int ropeIndex, float posY, float height) {
    GameRope* rope = m_Rope.Take([&]() -> GameRope* {
        engine::GameObject* o = SpawnObject(settings_.ropeRoot, settings_.ropePrefab);
        return o ? o->GetComponent<GameRope>() : nullptr;
    });
    if (!rope) return nullptr;
    rope->Init({(3 - ropeIndex) * GM::valRopeXSpace, posY}, height);
    return rope;
}

GameItemGold* ShaftLayout::SpawnItemGold(int itemIndex, float posY) {
    GameItemGold* item = m_ItemGold.Take([&]() -> GameItemGold* {
        engine::GameObject* o = SpawnObject(settings_.itemRoot, settings_.itemGoldPrefab);
        return o ? o->GetComponent<GameItemGold>() : nullptr;
    });
    if (!item) return nullptr;
    item->Init({(2.5f - static_cast<float>(itemIndex)) * GM::valItemXSpace, posY});
    return item;
}

GameItemTime* ShaftLayout::SpawnItemTime(int itemIndex, float posY) {
    GameItemTime* item = m_ItemTime.Take([&]() -> GameItemTime* {
        engine::GameObject* o = SpawnObject(settings_.itemRoot, settings_.itemTimePrefab);
        return o ? o->GetComponent<GameItemTime>() : nullptr;
    });
    if (!item) return nullptr;
    item->Init({(2.5f - static_cast<float>(itemIndex)) * GM::valItemXSpace, posY});
    return item;
}

engine::GameObject* ShaftLayout::SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) {
    const auto kind = static_cast<size_t>(type);
    if (kind >= m_TrapPiece.size()) return nullptr;
    bool made = false;
    engine::GameObject* piece = m_TrapPiece[kind].Take([&]() {
        made = true;
        return SpawnObject(parent, settings_.trapPiecePrefab[kind]);
    });
    // A reused piece moves under its new pattern, keeping its place in the world until placed.
    if (piece && !made) piece->SetParent(parent, true);
    return piece;
}

void ShaftLayout::DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) {
    if (!piece) return;
    for (engine::GameObject* p : *piece) {
        if (p) p->SetActive(false);
    }
}

void ShaftLayout::RecycleRopesAndItems(float limit) {
    m_Rope.WalkActive([limit](GameRope& rope) {
        if (rope.GetBotPositionY() >= limit) rope.gameObject().SetActive(false);
    });
    m_ItemGold.WalkActive([limit](GameItemGold& item) {
        if (item.gameObject().localPosition().y >= limit) item.gameObject().SetActive(false);
    });
    m_ItemTime.WalkActive([limit](GameItemTime& item) {
        if (item.gameObject().localPosition().y >= limit) item.gameObject().SetActive(false);
    });
}

void ShaftLayout::RopeColumnStep(int column, float spawnLimit) {
    if (m_NextRopePointY[column] < spawnLimit) return;
    engine::Random& random = engine_->random();
    const float height = random.RangeFloatInclusive(GM::valRopeHeightMin, GM::valRopeHeightMax);
    GameRope* rope = SpawnRope(column + 1, m_NextRopePointY[column], height);
    if (!rope) return;  // pool full: the column stays due
    m_NextRopePointY[column] =
        rope->GetBotPositionY() - random.RangeFloatInclusive(GM::valRopeYSpaceMin, GM::valRopeYSpaceMax);
}

int ShaftLayout::ChooseTrapIndex(int templateCount, int poolCount) {
    engine::Random& random = engine_->random();
    int index;
    if (m_LastedSpawnTrapIndex < 0) {
        index = RandomInclusive(random, 0, templateCount - 1);
    } else {
        index = RandomInclusive(random, 0, templateCount - 2);
        if (index >= m_LastedSpawnTrapIndex) ++index;
    }
    if (index > poolCount - 1) index = poolCount - 1;
    if (index < 0) index = 0;
    m_LastedSpawnTrapIndex = index;
    return index;
}

void ShaftLayout::ItemLineStep() {
    engine::Random& random = engine_->random();
    --m_SpawnGoldLineCount;
    --m_SpawnTimeLineCount;
    int goldColumn = -1;
    int timeColumn = -1;
    if (m_SpawnGoldLineCount <= 0) {
        m_SpawnGoldLineCount =
            RandomInclusive(random, GM::valItemGoldLineMinCount, GM::valItemGoldLineMaxCount);
        goldColumn = RandomInclusive(random, 0, GM::valItemCount - 1);
    }
    if (m_SpawnTimeLineCount <= 0) {
        m_SpawnTimeLineCount =
            RandomInclusive(random, GM::valItemTimeLineMinCount, GM::valItemTimeLineMaxCount);
        if (goldColumn < 0) {
            timeColumn = RandomInclusive(random, 0, GM::valItemCount - 1);
        } else {
            timeColumn = RandomInclusive(random, 0, GM::valItemCount - 2);
            if (timeColumn >= goldColumn) ++timeColumn;
        }
    }
    for (int c = 0; c < GM::valItemCount; ++c) {
        if (c == goldColumn)
            SpawnItemGold(c + 1, m_NextObjectLineY);
        else if (c == timeColumn)
            SpawnItemTime(c + 1, m_NextObjectLineY);
    }
    --m_SpawnTrapLineCount;
    m_NextObjectLineY -= GM::valItemYSpace;
}

}  // namespace vf
