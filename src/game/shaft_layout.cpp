/*
 * Lays ropes, trap patterns and items down the shaft from object pools, and recycles those that
 * have moved up past a limit. Y falls as laying goes on: each rope column has its own next
 * position, while traps and items share m_NextObjectLineY. Begin has to run first, since spawning
 * uses the engine and random source it stores. A laid trap sets how many item lines follow, and
 * ItemLineStep counts them down. The draws come from one random source, so changing their order or
 * number changes the layout a seed gives.
 */
#include "game/shaft_layout.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_rope.h"
#include "game/game_trap.h"

namespace vf {

namespace {
// Random integer from lo to hi, both included.
int RandomInclusive(engine::Random& r, int lo, int hi) {
    // The engine's upper bound is exclusive, hence the one added: 0 to 2 is asked for as 0 to 3.
    return r.RangeIntExclusive(lo, hi + 1);
}
}  // namespace

void ShaftLayout::Begin(engine::Engine& engine, engine::Random* random) {
    engine_ = &engine;
    // The pointer is kept for later steps, so a source passed in must live as long as the layout
    // uses it.
    random_ = random ? random : &engine.random();
    m_Rope = {};
    m_ItemTime = {};
    m_ItemGold = {};
    m_TrapPiece = {};
    m_NextRopePointY.fill(valRopeFistSpawnY);
    // Rope index 3 is column 2 counted from 0 and lies at x 0. It gets a fixed height, and its
    // column then continues a random gap below its bottom end; the other columns stay at the
    // common start.
    if (GameRope* first = SpawnRope(3, m_NextRopePointY[2], valRopeFirstSpawnHeight)) {
        m_NextRopePointY[2] =
            first->GetBotPositionY() - random_->RangeFloatInclusive(valRopeYSpaceMin, valRopeYSpaceMax);
    }
    m_NextObjectLineY = valObjectFirstSpawnY;
    m_SpawnTrapLineCount = 0;
    m_SpawnGoldLineCount = RandomInclusive(*random_, valItemGoldLineMinCount, valItemGoldLineMaxCount);
    m_SpawnTimeLineCount = RandomInclusive(*random_, valItemTimeLineMinCount, valItemTimeLineMaxCount);
    // Negative means no trap has been laid yet, so the first choice is made among all templates.
    m_LastedSpawnTrapIndex = -1;
}

engine::GameObject* SpawnUnder(engine::Engine& engine, engine::GameObject* parent,
                               const engine::Prefab& prefab) {
    engine::GameObject* copy = engine.Instantiate(prefab, parent);
    if (!copy) return nullptr;
    // The local transform is reset after parenting, so the copy starts at the parent's origin,
    // unrotated and at scale 1, whatever the prefab held.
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
        engine::GameObject* o = SpawnObject(m_Settings.m_RopeRoot, m_Settings.m_RopePrefab);
        return o ? o->GetComponent<GameRope>() : nullptr;
    });
    if (!rope) return nullptr;
    // Rope indexes count from 1 and x falls as they rise: index 1 is two spacings to the positive
    // side, index 5 two to the negative.
    rope->Init({(3 - ropeIndex) * valRopeXSpace, posY}, height);
    return rope;
}

GameItemGold* ShaftLayout::SpawnItemGold(int itemIndex, float posY) {
    GameItemGold* item = m_ItemGold.Take([&]() -> GameItemGold* {
        engine::GameObject* o = SpawnObject(m_Settings.m_ItemRoot, m_Settings.m_ItemGoldPrefab);
        return o ? o->GetComponent<GameItemGold>() : nullptr;
    });
    if (!item) return nullptr;
    // Item indexes also count from 1, and the half puts 1 to 4 evenly about x 0, at 1.5, 0.5, -0.5
    // and -1.5 spacings. Gold is given the run's random source as well, unlike the time item.
    item->Init({(2.5f - static_cast<float>(itemIndex)) * valItemXSpace, posY}, *random_);
    return item;
}

GameItemTime* ShaftLayout::SpawnItemTime(int itemIndex, float posY) {
    GameItemTime* item = m_ItemTime.Take([&]() -> GameItemTime* {
        engine::GameObject* o = SpawnObject(m_Settings.m_ItemRoot, m_Settings.m_ItemTimePrefab);
        return o ? o->GetComponent<GameItemTime>() : nullptr;
    });
    if (!item) return nullptr;
    item->Init({(2.5f - static_cast<float>(itemIndex)) * valItemXSpace, posY});
    return item;
}

engine::GameObject* ShaftLayout::SpawnTrapPiece(engine::GameObject* parent, TrapPieceEnum type) {
    const auto kind = static_cast<size_t>(type);
    if (kind >= m_TrapPiece.size()) return nullptr;
    bool made = false;
    engine::GameObject* piece = m_TrapPiece[kind].Take([&]() {
        // Set when the pool asks for a new object, which SpawnObject has already put under the
        // right parent.
        made = true;
        return SpawnObject(parent, m_Settings.m_TrapPiecePrefab[kind]);
    });
    // A reused piece moves under its new pattern, keeping its place in the world until placed.
    if (piece && !made) piece->SetParent(parent, true);
    return piece;
}

void ShaftLayout::DestroyTrapPiece(const std::vector<engine::GameObject*>* piece) {
    if (!piece) return;
    for (engine::GameObject* p : *piece) {
        // Pieces are switched off, not destroyed, so the pointers in the list stay valid.
        if (p) p->SetActive(false);
    }
}

GameTrap* ShaftLayout::SpawnTrap(TrapPatternPools& pools, const std::vector<engine::Prefab>& templates,
                                 int index, float posY) {
    // Pools and templates run in parallel: pool i holds copies of template i, so an index must fit
    // both. Passing pools filled from another template list would bring back the wrong patterns.
    if (index < 0 || static_cast<size_t>(index) >= pools.size() ||
        static_cast<size_t>(index) >= templates.size())
        return nullptr;
    const engine::Prefab& prefab = templates[static_cast<size_t>(index)];
    GameTrap* trap = pools[static_cast<size_t>(index)].Take([&]() -> GameTrap* {
        engine::GameObject* o = SpawnObject(m_Settings.m_TrapRoot, prefab);
        return o ? o->GetComponent<GameTrap>() : nullptr;
    });
    if (trap) trap->Spawn(posY);
    return trap;
}

// Estimates how many copies of one pattern can be in play at once. Between two of them lie at
// least the shortest pattern and two runs of item lines, as a choice avoids repeating the last
// pattern.
int ShaftLayout::PatternsInPlay(float height, float shortest, int itemLineCount) {
    const float lines = 2 * static_cast<float>(std::max(itemLineCount, 0)) * valItemYSpace;
    // The lower bound keeps the divisor from reaching zero when the heights and the line count are
    // zero.
    const float spacing = std::max(height + shortest + lines, valItemYSpace);
    const float span = height + valSpawnDistance + valDestroyDistance;
    // A span of 2000 with a spacing of 600 gives 3 + 1 = 4 copies, the extra one for a pattern
    // partly inside the span. The pool size is the cap.
    return std::min(static_cast<int>(span / spacing) + 1, ObjectPool<GameTrap>::kSize);
}

void ShaftLayout::FillTrapPools(TrapPatternPools& pools, const std::vector<engine::Prefab>& templates,
                                int itemLineCount, std::vector<GameTrap*>& placed) {
    const int count = static_cast<int>(std::min(pools.size(), templates.size()));
    // A height is known once a copy exists, so the first pass makes one of each and the second,
    // needing the shortest of all, makes the rest. -1 marks a template that gave no trap.
    std::vector<float> heights(static_cast<size_t>(count), -1);
    float shortest = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        GameTrap* trap = SpawnTrap(pools, templates, i, 0);
        if (!trap) continue;
        placed.push_back(trap);
        heights[static_cast<size_t>(i)] = trap->trapPatternHeight();
        shortest = std::min(shortest, trap->trapPatternHeight());
    }
    for (int i = 0; i < count; ++i) {
        const float height = heights[static_cast<size_t>(i)];
        if (height < 0) continue;
        // One copy was made in the first pass, so an estimate of 4 adds 3. The copies are left in
        // use, which makes the pool supply another each time, and are added to placed for the
        // caller to release.
        for (int n = PatternsInPlay(height, shortest, itemLineCount); n > 1; --n) {
            if (GameTrap* trap = SpawnTrap(pools, templates, i, 0)) placed.push_back(trap);
        }
    }
}

void ShaftLayout::RecycleRopesAndItems(float limit) {
    m_Rope.WalkActive([limit](GameRope& rope) {
        // A rope goes by its bottom end, since its lower part can still be in view after its top
        // has passed the limit.
        if (rope.GetBotPositionY() >= limit) rope.gameObject().SetActive(false);
    });
    m_ItemGold.WalkActive([limit](GameItemGold& item) {
        if (item.gameObject().localPosition().y >= limit) item.gameObject().SetActive(false);
    });
    m_ItemTime.WalkActive([limit](GameItemTime& item) {
        if (item.gameObject().localPosition().y >= limit) item.gameObject().SetActive(false);
    });
}

// Every pattern in use is looked at, not only those before the first free slot: patterns of one
// template scroll away in the order they were laid, and a template that is not laid again (its
// row left behind) would otherwise keep the rest in play above the screen for the rest of the run,
// their pieces running and sounding.
void ShaftLayout::RecycleTraps(TrapPatternPools& pools, float limit) {
    for (auto& pool : pools) {
        pool.WalkInUse([limit](GameTrap& trap) {
            if (trap.GetBotPosition() >= limit) trap.Destroy();
        });
    }
}

void ShaftLayout::RopeColumnsStep(float spawnLimit) {
    // A column gets at most one rope per call, so a column far behind catches up over several
    // calls.
    for (int c = 0; c < valRopeCount; ++c) RopeColumnStep(c, spawnLimit);
}

void ShaftLayout::RopeColumnStep(int column, float spawnLimit) {
    if (m_NextRopePointY[column] < spawnLimit) return;
    engine::Random& random = *random_;
    // The height is drawn before the spawn is tried, so a try that fails still uses up a random
    // number.
    const float height = random.RangeFloatInclusive(valRopeHeightMin, valRopeHeightMax);
    GameRope* rope = SpawnRope(column + 1, m_NextRopePointY[column], height);
    if (!rope) return;  // pool full: the column stays due
    m_NextRopePointY[column] =
        rope->GetBotPositionY() - random.RangeFloatInclusive(valRopeYSpaceMin, valRopeYSpaceMax);
}

int ShaftLayout::ChooseTrapIndex(int templateCount, int poolCount) {
    engine::Random& random = *random_;
    int index;
    if (m_LastedSpawnTrapIndex < 0) {
        index = RandomInclusive(random, 0, templateCount - 1);
    } else {
        // One value fewer is drawn and values from the last index on move up by one, which skips
        // it with equal odds for the others. With 4 templates and last index 1, draws 0, 1 and 2
        // become 0, 2 and 3.
        index = RandomInclusive(random, 0, templateCount - 2);
        if (index >= m_LastedSpawnTrapIndex) ++index;
    }
    // With a single pool these bounds give 0 whatever was drawn, so the one pattern repeats.
    if (index > poolCount - 1) index = poolCount - 1;
    if (index < 0) index = 0;
    // Stored before the spawn is tried, so after a failed spawn the next draw steps round this
    // index.
    m_LastedSpawnTrapIndex = index;
    return index;
}

void ShaftLayout::TrapLineStep(TrapPatternPools& pools, const std::vector<engine::Prefab>& templates,
                               int itemLineCount) {
    const int index = ChooseTrapIndex(static_cast<int>(templates.size()), static_cast<int>(pools.size()));
    // If no trap could be placed, the line position and the item count stay as they were and the
    // step can be tried again at the same height.
    if (GameTrap* pattern = SpawnTrap(pools, templates, index, m_NextObjectLineY)) {
        m_NextObjectLineY -= pattern->trapPatternHeight();
        m_SpawnTrapLineCount = itemLineCount;
    }
}

void ShaftLayout::ItemLineStep() {
    engine::Random& random = *random_;
    // The counters hold the lines left until the next item of each kind: a count of 3 passes two
    // lines and places the item on the third.
    --m_SpawnGoldLineCount;
    --m_SpawnTimeLineCount;
    int goldColumn = -1;
    int timeColumn = -1;
    if (m_SpawnGoldLineCount <= 0) {
        m_SpawnGoldLineCount = RandomInclusive(random, valItemGoldLineMinCount, valItemGoldLineMaxCount);
        goldColumn = RandomInclusive(random, 0, valItemCount - 1);
    }
    if (m_SpawnTimeLineCount <= 0) {
        m_SpawnTimeLineCount = RandomInclusive(random, valItemTimeLineMinCount, valItemTimeLineMaxCount);
        if (goldColumn < 0) {
            timeColumn = RandomInclusive(random, 0, valItemCount - 1);
        } else {
            // Gold has taken a column of this line, so the time item is drawn from the others and
            // moved past it; with gold in column 0, each draw moves up by one.
            timeColumn = RandomInclusive(random, 0, valItemCount - 2);
            if (timeColumn >= goldColumn) ++timeColumn;
        }
    }
    // Columns count from 0 here but from 1 in the spawn methods. A spawn that fails leaves its
    // place empty and the line still counts.
    for (int c = 0; c < valItemCount; ++c) {
        if (c == goldColumn)
            SpawnItemGold(c + 1, m_NextObjectLineY);
        else if (c == timeColumn)
            SpawnItemTime(c + 1, m_NextObjectLineY);
    }
    --m_SpawnTrapLineCount;
    m_NextObjectLineY -= valItemYSpace;
}

}  // namespace vf
