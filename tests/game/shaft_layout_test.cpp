/*
 * Checks how the shaft is laid out by calling ShaftLayout's single steps by hand instead of
 * letting a run scroll. Each test registers templates, starts a run, then writes the counter,
 * index or next point that a step reads and looks at the pools afterwards. What the tests lay or
 * look for sits mostly thousands of units down, so it can be told from what the run laid for
 * itself.
 */
#include <map>
#include <set>

#include "game/run_fixture.h"

namespace {

using RunShaft = RunFixture;

TEST_F(RunShaft, PatternChoiceSkipsTheLastIndex) {
    RegisterTemplates({{100}}, {0});
    StartRun();
    vf::ShaftLayout& shaft = gm->m_Shaft;
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
        // Set again before each draw, so every one of the 4000 must avoid index 2 whatever the
        // draw before it left here.
        shaft.m_LastedSpawnTrapIndex = 2;
        ++seen[shaft.ChooseTrapIndex(4, 4)];
    }
    EXPECT_EQ(seen.count(2), 0u);
    // The three indices left share the draws evenly: 4000 / 3 is 1333, and 150 is about five
    // standard deviations, so chance alone hardly ever fails this.
    for (int index : {0, 1, 3}) EXPECT_NEAR(seen[index], 4000 / 3, 150) << "index " << index;

    for (int last : {-1, 0, 3}) {
        // With last at 0, skipping it would leave nothing to choose, so a row of one pattern has
        // to repeat itself.
        shaft.m_LastedSpawnTrapIndex = last;
        EXPECT_EQ(shaft.ChooseTrapIndex(1, 1), 0) << "a row of one pattern, last " << last;
    }
    shaft.m_LastedSpawnTrapIndex = 5;  // the row changed since: compared by index only
    EXPECT_LE(shaft.ChooseTrapIndex(3, 3), 2);
}

TEST_F(RunShaft, CoinAndTimeItemNeverShareAColumn) {
    RegisterTemplates({{100}}, {0});
    StartRun();
    vf::ShaftLayout& shaft = gm->m_Shaft;
    for (int line = 0; line < 300; ++line) {
        shaft.m_SpawnGoldLineCount = 1;  // both counters expire in this line
        shaft.m_SpawnTimeLineCount = 1;
        // Each line gets a y of its own, 200 below the one before. These are whole numbers that a
        // float holds exactly, so comparing y with == finds just this line's items.
        shaft.m_NextObjectLineY = -100000.0f - 200.0f * line;
        shaft.ItemLineStep();
        std::set<float> xs;
        int items = 0;
        for (size_t i = 0; i < shaft.m_ItemGold.size(); ++i) {
            auto* g = shaft.m_ItemGold[i];
            if (g && g->gameObject().activeSelf() &&
                g->gameObject().localPosition().y == -100000.0f - 200.0f * line) {
                xs.insert(g->gameObject().localPosition().x);
                ++items;
                // Switching the item off frees its slot, so 300 lines do not use up the pool.
                g->gameObject().SetActive(false);
            }
            auto* t = shaft.m_ItemTime[i];
            if (t && t->gameObject().activeSelf() &&
                t->gameObject().localPosition().y == -100000.0f - 200.0f * line) {
                xs.insert(t->gameObject().localPosition().x);
                ++items;
                t->gameObject().SetActive(false);
            }
        }
        ASSERT_EQ(items, 2);
        ASSERT_EQ(xs.size(), 2u) << "line " << line;
        for (float x : xs) EXPECT_TRUE(x == 300 || x == 100 || x == -100 || x == -300) << x;
    }
}

// A column whose rope could not be laid must keep its next point. If the point moved on anyway,
// the column would have a hole where that rope belongs.
TEST_F(RunShaft, AFullRopePoolLeavesTheColumnDueUntilARopeIsRecycled) {
    RegisterTemplates({{100}}, {0});
    StartRun();
    vf::ShaftLayout& shaft = gm->m_Shaft;
    while (shaft.m_Rope.CountActive() < 50) shaft.SpawnRope(1, 0, 300);
    shaft.m_NextRopePointY[0] = 100;
    shaft.RopeColumnStep(0, 0);
    EXPECT_FLOAT_EQ(shaft.m_NextRopePointY[0], 100);
    EXPECT_EQ(shaft.SpawnRope(1, 0, 300), nullptr);
    shaft.m_Rope[7]->gameObject().SetActive(false);
    shaft.RopeColumnStep(0, 0);
    // The free slot lets one rope in, and the point drops by at least 400, from 100 to -300 or
    // lower; 0.01 allows for rounding.
    EXPECT_LT(shaft.m_NextRopePointY[0], 100 - 300 - 100 + 0.01f);
    EXPECT_EQ(shaft.m_Rope.CountActive(), 50);
}

// Patterns of one template leave in the order they were laid, the first from the first slot; the
// next one to scroll away is recycled although the slot before it is free by then. A row the run
// has left behind lays none again, so nothing else would ever free it.
TEST_F(RunShaft, EveryPatternThatScrolledAwayIsRecycledWhateverFreedTheSlotsBeforeIt) {
    RegisterTemplates({{100}, {100}}, {0, 30});
    StartRun();
    vf::ShaftLayout& shaft = gm->m_Shaft;
    vf::TrapPatternPools& pools = gm->m_Trap[1];
    const auto& templates = gm->m_Dificulty[1].trapPrefab;
    vf::GameTrap* first = shaft.SpawnTrap(pools, templates, 0, -10000);
    vf::GameTrap* second = shaft.SpawnTrap(pools, templates, 0, -11000);
    vf::GameTrap* third = shaft.SpawnTrap(pools, templates, 0, -12000);
    ASSERT_TRUE(first && second && third);
    // The case depends on the first pattern holding slot 0, because it is about the slots behind a
    // freed one.
    ASSERT_EQ(first, pools[0][0]);

    // The limit lies between the patterns: -10000 is above -10500 and goes, -11000 and -12000 are
    // still below it and stay.
    vf::ShaftLayout::RecycleTraps(pools, -10500);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    vf::ShaftLayout::RecycleTraps(pools, -11500);
    EXPECT_FALSE(second->gameObject().activeSelf()) << "the free first slot does not hide the second";
    EXPECT_TRUE(third->gameObject().activeSelf());
    vf::ShaftLayout::RecycleTraps(pools, -20000);
    EXPECT_FALSE(third->gameObject().activeSelf());
}

TEST_F(RunShaft, RopeColumnsAndItemColumnsLieWhereTheRulesPutThem) {
    RegisterTemplates({{100}}, {0});
    StartRun();
    // Columns count from 1, hence i - 1. The four item columns lie midway between the five ropes,
    // such as 300 between 400 and 200.
    const float ropeX[] = {400, 200, 0, -200, -400};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(gm->SpawnRope(i, -5000, 300)->gameObject().localPosition().x, ropeX[i - 1]);
    }
    const float itemX[] = {300, 100, -100, -300};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(gm->SpawnItemGold(i, -5000)->gameObject().localPosition().x, itemX[i - 1]);
        EXPECT_FLOAT_EQ(gm->SpawnItemTime(i, -5000)->gameObject().localPosition().x, itemX[i - 1]);
    }
}

}  // namespace
