/*
 * Checks the two jobs of a background layer: moving a pair of tiles down ahead of the camera, and
 * blending its sprites to the colour of a difficulty level. Scrolling takes effect within the
 * call, while a colour change starts in SetDifficulty and goes on over the following frames, so
 * those tests step the clock. Most use a small layer built by hand; the last one loads the shipped
 * template and checks that both calls reach each of its layers.
 */
#include "game/game_background.h"

#include "engine/sprite_renderer.h"
#include "game/game_background_piece.h"
#include "shaft_fixture.h"

using engine::Color;
using engine::GameObject;
using vf::GameBackgroundPiece;

namespace {

// Each pair of these colours differs in two channels, so a blend towards the wrong level is
// noticed.
const Color kLevel0{1, 1, 1, 1}, kLevel1{0, 0, 1, 1}, kLevel2{1, 0, 0, 1};

class Background : public shaft_test::ShaftFixture {
protected:
    GameBackgroundPiece* layer = nullptr;
    void SetUp() override {
        ShaftFixture::SetUp();
        GameObject* o = engine.CreateObject("Layer");
        layer = o->AddComponent<GameBackgroundPiece>();
        layer->m_Background1 = engine.CreateObject("Tile1", o);
        layer->m_Background2 = engine.CreateObject("Tile2", o);
        layer->m_Background2->SetLocalPosition({0, -1920, 0});
        layer->m_BackgroundDistance = 1920;
        for (GameObject* tile : {layer->m_Background1, layer->m_Background2}) {
            // The order matters: index 0 is the first tile's sprite and index 1 the second's, as
            // Shown expects.
            layer->m_BackgroundSprite.push_back(tile->AddComponent<engine::SpriteRenderer>());
        }
        // Unlike the first sprite, this one starts grey, which shows whether a change leaves it
        // alone or brings it to the common colour.
        layer->m_BackgroundSprite[1]->SetColor({0.5f, 0.5f, 0.5f, 1});
        layer->m_DifficultyColor = {kLevel0, kLevel1, kLevel2};
    }
    Color Shown(size_t i = 0) const { return layer->m_BackgroundSprite[i]->color(); }
    float Tile(int i) const {
        return (i == 1 ? layer->m_Background1 : layer->m_Background2)->localPosition().y;
    }
};

// Alpha is left out; it is 1 in all three level colours.
void ExpectColorNear(Color a, Color b, float tolerance) {
    EXPECT_NEAR(a.r, b.r, tolerance);
    EXPECT_NEAR(a.g, b.g, tolerance);
    EXPECT_NEAR(a.b, b.b, tolerance);
}

TEST_F(Background, TilesStayWhileTheCameraIsAtOrAboveTheLoopStart) {
    for (float camera : {2000.0f, 0.0f}) {
        layer->ScrollBackground(camera);
        EXPECT_EQ(Tile(1), 0);
        EXPECT_EQ(Tile(2), -1920);
    }
}

TEST_F(Background, TilesLeapfrogSoTheViewIsAlwaysCovered) {
    for (float camera = -50; camera > -40000; camera -= 150) {
        layer->ScrollBackground(camera);
        // Each tile covers 960 above and below its centre; the view spans camera ± 960.
        const float top = std::max(Tile(1), Tile(2)) + 960, bottom = std::min(Tile(1), Tile(2)) - 960;
        ASSERT_GE(top, camera + 960) << camera;
        ASSERT_LE(bottom, camera - 960) << camera;
        // One tile height apart means neither gap nor overlap. The positions are whole numbers
        // small enough for a float to hold exactly, so equality is fine.
        ASSERT_EQ(std::abs(Tile(1) - Tile(2)), 1920);
    }
}

TEST_F(Background, AColourChangeBlendsAllSpritesOverASecond) {
    layer->SetDifficulty(0);  // level 0 at the start changes nothing
    Step(0.1);
    EXPECT_EQ(Shown(1), (Color{0.5f, 0.5f, 0.5f, 1}));
    layer->SetDifficulty(1);  // its first step runs at once, on this frame's 0.1 s
    ExpectColorNear(Shown(0), engine::Lerp(kLevel0, kLevel1, 0.1f), 1e-4f);
    StepFrames(30, 1.0 / 60);
    // 0.1 s from the first step and 30 frames of 1/60 s make 0.6 of the one-second blend.
    ExpectColorNear(Shown(0), engine::Lerp(kLevel0, kLevel1, 0.6f), 0.03f);
    // Half way through, the grey sprite already matches the first, so both get one common mixed
    // colour instead of blending from their own.
    ExpectColorNear(Shown(1), Shown(0), 1e-6f);
    StepFrames(35, 1.0 / 60);
    EXPECT_EQ(Shown(0), kLevel1);
    EXPECT_EQ(Shown(1), kLevel1);
}

TEST_F(Background, ALevelBeyondTheListUsesTheLastColourOnce) {
    // Three colours are listed, so the highest usable level is 2.
    layer->SetDifficulty(7);
    EXPECT_EQ(layer->m_Difficulty, 2);
    StepFrames(70, 1.0 / 60);
    EXPECT_EQ(Shown(), kLevel2);
    // Painted by hand as a marker: a new change would overwrite it during the frames below.
    layer->m_BackgroundSprite[0]->SetColor(kLevel0);
    layer->SetDifficulty(9);  // clamps to 2 again: no new change
    StepFrames(10, 1.0 / 60);
    EXPECT_EQ(Shown(), kLevel0);
}

TEST_F(Background, AChangeInterruptedHalfWayBlendsOnFromTheMixedColour) {
    layer->SetDifficulty(1);
    StepFrames(30, 1.0 / 60);
    const Color mixed = Shown();
    ExpectColorNear(mixed, engine::Lerp(kLevel0, kLevel1, 0.5f), 0.03f);
    layer->SetDifficulty(2);  // the first step of the new change runs at once
    // The mixed colour is about half red, half green and full blue. Starting again from pure level
    // 1 would jump by about 0.5 in red and green, far outside the tolerance.
    ExpectColorNear(Shown(), mixed, 0.03f);
    // 29 frames, because the first step of this change has already run; together they make half a
    // second.
    StepFrames(29, 1.0 / 60);
    ExpectColorNear(Shown(), engine::Lerp(mixed, kLevel2, 0.5f), 0.03f);
    StepFrames(40, 1.0 / 60);
    EXPECT_EQ(Shown(), kLevel2);
}

TEST_F(Background, TheColourStandsStillAtTimeScale0) {
    layer->SetDifficulty(1);
    StepFrames(10, 1.0 / 60);
    const Color at = Shown();
    engine.SetTimeScale(0);
    // Well over a second of frames, enough to finish the change if it ran on unscaled time.
    StepFrames(100, 1.0 / 60);
    EXPECT_EQ(Shown(), at);
}

TEST_F(Background, ALayerWithoutColoursScrollsButKeepsItsColour) {
    layer->m_DifficultyColor.clear();
    // With an empty list there is no last colour to clamp to, so the call must cope without
    // reading one.
    layer->SetDifficulty(2);
    StepFrames(70, 1.0 / 60);
    EXPECT_EQ(Shown(), (Color{}));
    // The camera is now level with the second tile at -1920, so the first has jumped two tile
    // heights, from 0 to -3840, to lie below it.
    layer->ScrollBackground(-1920);
    EXPECT_EQ(Tile(1), -3840);
}

TEST_F(Background, TheShippedBackgroundForwardsToEveryLayer) {
    auto* background = Make(vf::kBackgroundTemplatePath)->GetComponent<vf::GameBackground>();
    // With a single layer, forwarding to the first one only would go unnoticed.
    ASSERT_GE(background->m_BackgroundPiece.size(), 2u);
    background->ScrollBackground(-1920);
    background->SetDifficulty(3);
    for (GameBackgroundPiece* piece : background->m_BackgroundPiece) {
        EXPECT_EQ(piece->m_Background1->localPosition().y, -3840);
        // Levels are clamped to the colour list, so a stored 3 also means that each shipped layer
        // has at least four colours.
        EXPECT_EQ(piece->m_Difficulty, 3);
    }
}

}  // namespace
