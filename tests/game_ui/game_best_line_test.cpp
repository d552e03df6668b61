#include "game_ui/game_best_line.h"

#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game_ui/run_ui_fixture.h"

namespace {

constexpr float kFall = 4;

class GameBestDepth : public RunUiFixture {
protected:
    // Stores the high score and starts a new run with it.
    void RunWithBest(float meter) {
        data->SetHighScore(meter);
        StartRun();
        best = ui->gameObject().Find("BestDepth")->GetComponent<vf::GameBestLine>();
        line = ui->gameObject().Find("BestDepth/BestLine");
    }
    // Descends the character to `pixels` below the start; the camera follows within the frame.
    void DescendTo(float pixels) {
        player().SetOnRope(false);
        player().gameObject().SetLocalPosition({0, -pixels, 0});
        Step();
    }
    // The line's centre on screen, in design pixels from the bottom.
    float LineHeight() const {
        return engine::kUiDesignHeight - line->GetComponent<engine::RectTransform>()->rect().center().y;
    }

    vf::GameBestLine* best = nullptr;
    engine::GameObject* line = nullptr;
};

TEST_F(GameBestDepth, TheLineMeetsTheCharacterWhenTheMeterReachesTheBest) {
    RunWithBest(10);
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(best->m_Label->text(), "Best 10 m");

    DescendTo(960);  // 960 pixels of descent are 10 meters
    ASSERT_NEAR(gm->m_Meter, 10, 0.01f);
    // The camera keeps the character 500 pixels above the screen's centre: the line is there (within
    // the few pixels the character falls in the frame).
    const float characterOnScreen = engine::kUiDesignHeight / 2 + vf::GameManager::valCameraDownPos;
    EXPECT_NEAR(LineHeight(), characterOnScreen, kFall);

    // Deeper, the line rises with the shaft and leaves the screen at the top.
    DescendTo(960 + 400);
    EXPECT_NEAR(LineHeight(), characterOnScreen + 400, kFall);
    DescendTo(960 + 2000);
    EXPECT_FALSE(line->activeSelf());
}

TEST_F(GameBestDepth, NoHighScoreShowsNoLine) {
    RunWithBest(0);
    for (const float pixels : {0.0f, 480.0f, 4000.0f}) {
        DescendTo(pixels);
        EXPECT_FALSE(line->activeSelf()) << pixels;
    }
}

// A stored best beyond the int range (a record from elsewhere) is named in whole meters, as
// deep as it is, and its line never comes on screen.
struct FarBest {
    const char* name;
    float meter;
    const char* label;
};

class GameBestDepthFar : public GameBestDepth, public ::testing::WithParamInterface<FarBest> {};

TEST_P(GameBestDepthFar, IsNamedInFullAndStaysOffScreen) {
    RunWithBest(GetParam().meter);
    EXPECT_EQ(best->m_Label->text(), GetParam().label);
    for (const float pixels : {0.0f, 4000.0f}) {
        DescendTo(pixels);
        EXPECT_FALSE(line->activeSelf()) << pixels;
    }
}

INSTANTIATE_TEST_SUITE_P(GameBestDepth, GameBestDepthFar,
                         ::testing::Values(FarBest{"JustPastTheInts", 2.2e9f, "Best 2200000000 m"},
                                           FarBest{"Astronomical", 1e20f, "Best 100000002004087734272 m"},
                                           FarBest{"NearTheLargestFloat", 3e38f,
                                                   "Best 300000000549775575777803994281145270272 m"}),
                         [](const ::testing::TestParamInfo<FarBest>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
