#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/game_app.h"
#include "engine/engine.h"
#include "game/game_manager.h"
#include "game/game_trap.h"
#include "game/shaft_layout.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace {

// Slots of every trap pattern and trap piece pool that hold an object (made, in play or not).
template <class Manager>
std::vector<size_t> TrapSlotsFilled(const Manager& gm) {
    std::vector<size_t> filled;
    auto count = [&filled](const auto& pool) {
        size_t n = 0;
        for (size_t i = 0; i < pool.size(); ++i) n += pool[i] != nullptr;
        filled.push_back(n);
    };
    for (const auto& pool : gm.m_Shaft.m_TrapPiece) count(pool);
    for (const auto& row : gm.m_Trap) {
        for (const auto& pool : row) count(pool);
    }
    return filled;
}

// An autoplayed endless run of 20 000 frames, as the headless runner plays it.
TEST(LongRun, AnEndlessAutoplayedRunKeepsDescendingWithinItsPools) {
    vf::test::TempFolder folder;
    vf::Options options = vf::test::HeadlessRun(folder);
    options.autoplay = vf::AutoplayPolicy::Play;
    options.endless = true;
    options.seed = 11;
    vf::GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Init(error)) << error;

    std::set<size_t> rowsSeen;
    float lastMeter = 0;
    std::vector<size_t> filledAtStart;
    for (int frame = 1; frame <= 20000; ++frame) {
        app.StepFrame();
        vf::GameManager* gm = vf::GameManager::instance();
        ASSERT_NE(gm, nullptr);
        if (frame == 1) filledAtStart = TrapSlotsFilled(*gm);
        ASSERT_FALSE(gm->m_IsStopped) << "the loop stopped at frame " << frame;
        ASSERT_GE(gm->m_Meter, lastMeter);
        lastMeter = gm->m_Meter;
        if (frame % 50 != 0) continue;
        // Recycling keeps up: no pool ever fills (a full pool means objects behind the camera were
        // not given back, and the shaft ahead would open gaps). The pools cannot hold more than
        // their size, so only room left says anything.
        ASSERT_LT(gm->m_Shaft.m_Rope.CountActive(), vf::GameManager::valArraySize) << "frame " << frame;
        ASSERT_LT(gm->m_Shaft.m_ItemGold.CountActive(), vf::GameManager::valArraySize) << "frame " << frame;
        ASSERT_LT(gm->m_Shaft.m_ItemTime.CountActive(), vf::GameManager::valArraySize) << "frame " << frame;
        for (const auto& pool : gm->m_Shaft.m_TrapPiece)
            ASSERT_LT(pool.CountActive(), vf::GameManager::valArraySize) << "frame " << frame;
        // Ropes are laid ahead of the camera all the way down.
        ASSERT_GT(gm->m_Shaft.m_Rope.CountActive(), vf::ShaftLayout::valRopeCount) << "frame " << frame;
        for (size_t row = 0; row < gm->m_Trap.size(); ++row) {
            for (const auto& pool : gm->m_Trap[row]) {
                ASSERT_LT(pool.CountActive(), vf::GameManager::valArraySize) << "frame " << frame;
                if (pool.CountActive() > 0) rowsSeen.insert(row);
            }
        }
    }
    EXPECT_GT(lastMeter, 150.0f);
    EXPECT_GT(rowsSeen.size(), 1u);
    // The run's set-up made every trap pattern and piece the descent used: none was made later.
    EXPECT_EQ(TrapSlotsFilled(*vf::GameManager::instance()), filledAtStart);
}

}  // namespace
