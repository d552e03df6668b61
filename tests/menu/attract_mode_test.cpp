/*
 * Runs the menu's background shaft frame by frame and checks what it lays and where. Each test
 * builds a menu from a list of patterns, steps the engine, then reads the shaft's own counters,
 * pools and camera. The first step has to come before a look at the shaft, since it carries out
 * Init and lays the first line. The later tests also treat the shaft as the owner that hands out
 * trap pieces and takes them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/game_camera.h"
#include "game/trap_piece_owner.h"
#include "menu/menu_fixture.h"

namespace vf::test {
namespace {

class AttractModeTest : public MenuFixture {
protected:
    // Positions of the active patterns, highest first.
    std::vector<float> PatternYs() const {
        std::vector<float> ys;
        for (const auto& pool : Shaft().m_Trap) {
            pool.WalkActive([&ys](GameTrap& trap) { ys.push_back(trap.gameObject().localPosition().y); });
        }
        std::sort(ys.rbegin(), ys.rend());
        return ys;
    }
};

TEST_F(AttractModeTest, FirstLineIsAPatternThenThreeItemLinesThenAPattern) {
    BuildMenu({100});
    Step();  // first frame: Init, then the first frame step lays the first line
    ASSERT_TRUE(Shaft().isInitialised());
    EXPECT_EQ(PatternYs(), std::vector<float>{-450});
    EXPECT_EQ(Shaft().m_Shaft.m_SpawnTrapLineCount, 3);
    EXPECT_FLOAT_EQ(Shaft().m_Shaft.m_NextObjectLineY, -550);
    for (int line = 1; line <= 3; ++line) {
        Step();
        EXPECT_EQ(Shaft().m_Shaft.m_SpawnTrapLineCount, 3 - line) << "item line " << line;
        EXPECT_FLOAT_EQ(Shaft().m_Shaft.m_NextObjectLineY, -550 - 200.0f * static_cast<float>(line));
        EXPECT_EQ(PatternYs().size(), 1u);
    }
    // Three item lines of 200 each have moved the next line from -550 to -1150 and the counter is
    // back at 0, so this frame lays the second pattern there.
    Step();
    EXPECT_EQ(PatternYs(), (std::vector<float>{-450, -1150}));
}

TEST_F(AttractModeTest, ConsecutivePatternsDifferWhenTheListHoldsMoreThanOne) {
    BuildMenu({10, 20, 30});
    std::vector<int> placed;
    int lastCount = 0;
    for (int frame = 0; frame < 12000; ++frame) {
        Step();
        const int count = Shaft().m_Shaft.m_SpawnTrapLineCount;
        // The counter holds its full value from the frame a pattern is laid until the next line is
        // due. Comparing it with the previous frame records each placement once.
        if (count == MainBackgroundManager::valTrapLineCount && lastCount != count)
            placed.push_back(Shaft().m_Shaft.m_LastedSpawnTrapIndex);
        lastCount = count;
    }
    ASSERT_GT(placed.size(), 12u);
    for (size_t i = 1; i < placed.size(); ++i) EXPECT_NE(placed[i], placed[i - 1]) << "placement " << i;
    EXPECT_EQ(std::set<int>(placed.begin(), placed.end()).size(), 3u);
}

TEST_F(AttractModeTest, SinglePatternIsAlwaysTheFirst) {
    BuildMenu({100});
    StepFrames(600);
    EXPECT_EQ(Shaft().m_Shaft.m_LastedSpawnTrapIndex, 0);
}

TEST_F(AttractModeTest, CameraDescendsOnePixelPerFrameWhateverTheFrameTime) {
    for (double frameTime : {1.0 / 60.0, 1.0 / 30.0}) {
        BuildMenu({100});
        // 120 frames are 2 s at the first frame time and 4 s at the second, yet both must end at
        // -120.
        StepFrames(120, frameTime);
        EXPECT_FLOAT_EQ(Shaft().m_Camera->gameObject().localPosition().y, -120) << frameTime;
        engine.Shutdown();
    }
}

TEST_F(AttractModeTest, TrapPiecesComeSilentlyFromItsOwnPools) {
    BuildMenu({100});
    Step();
    ITrapPieceOwner& owner = Shaft();
    EXPECT_FALSE(owner.PlaysTrapSounds());
    engine::GameObject* parent = engine.CreateObject("Pattern");
    engine::GameObject* piece = owner.SpawnTrapPiece(parent, TrapPieceEnum::Spear);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->parent(), parent);
    EXPECT_EQ(Shaft().m_Shaft.m_TrapPiece[0].CountActive(), 1);
    const std::vector<engine::GameObject*> pieces{piece};
    owner.DestroyTrapPiece(&pieces);
    EXPECT_EQ(Shaft().m_Shaft.m_TrapPiece[0].CountActive(), 0);
    owner.DestroyTrapPiece(nullptr);  // a missing list is ignored
}

TEST_F(AttractModeTest, IsTheLiveTrapPieceOwnerUntilItIsDestroyed) {
    BuildMenu({100});
    Step();
    MainBackgroundManager& shaft = Shaft();
    EXPECT_EQ(LiveTrapPieceOwner(), &shaft);
    shaft.gameObject().SetActive(false);  // an inactive owner still holds its pieces
    EXPECT_EQ(LiveTrapPieceOwner(), &shaft);
    engine.Destroy(&shaft.gameObject());
    // A frame passes before the check, so the owner need not be gone at the moment of Destroy.
    Step();
    EXPECT_EQ(LiveTrapPieceOwner(), nullptr);
}

TEST_F(AttractModeTest, WithoutPatternsOnlyItemLinesAreLaid) {
    BuildMenu({});
    // The lines at -450, -650, -850, -1050 and -1250 are due and the one at -1450 is not, hence
    // five steps of 200 below.
    StepFrames(10);  // the camera at -10: lines down to -1290 are due
    EXPECT_TRUE(PatternYs().empty());
    EXPECT_FLOAT_EQ(Shaft().m_Shaft.m_NextObjectLineY, -450 - 200 * 5);
}

}  // namespace
}  // namespace vf::test
