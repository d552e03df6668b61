/*
 * Checks the geometry of a rope: the drawn length, the bottom end, the nearest point and the grab
 * reach. MakeRope builds the rope and its line by hand and then calls Init, which needs the line
 * image to be assigned already because it sets the size of that image.
 */
#include "game/game_rope.h"

#include "engine/engine_fixture.h"
#include "engine/sprite_renderer.h"

namespace {

class GameRopeTest : public EngineFixture {
protected:
    vf::GameRope* MakeRope(engine::Vec2 top, float height) {
        engine::GameObject* root = engine.CreateObject("Rope");
        auto* rope = root->AddComponent<vf::GameRope>();
        engine::GameObject* line = engine.CreateObject("Line", root);
        line->SetLocalScale({1, 2, 1});  // the drawn height is the size times the line's own scale
        rope->m_LineImage = line->AddComponent<engine::SpriteRenderer>();
        rope->m_LineImage->SetSize({24, 10});
        rope->Init(top, height);
        return rope;
    }
};

TEST_F(GameRopeTest, InitSetsTheDrawnLengthWhateverTheLineScale) {
    vf::GameRope* rope = MakeRope({0, 500}, 1000);
    EXPECT_FLOAT_EQ(rope->GetBotPositionY(), -500);
    // Init divides the height by the line's own y scale: 1000 / 2 = 500, replacing the 10 set by
    // MakeRope.
    EXPECT_FLOAT_EQ(rope->m_LineImage->size().y, 500);
    EXPECT_TRUE(rope->gameObject().activeSelf());
}

TEST_F(GameRopeTest, GrabReachIsStrictAroundTheRope) {
    vf::GameRope* rope = MakeRope({0, 500}, 1000);  // spans 500 .. -500
    struct Case {
        engine::Vec2 player;
        bool reach;
        engine::Vec2 near;
    } cases[] = {
        {{99, 0}, true, {0, 0}},  // level with the rope, beside it
        {{100, 0}, false, {0, 0}},     {{-99, -200}, true, {0, -200}},
        {{0, 599}, true, {0, 500}},  // above the top: within 100 of the top point
        {{0, 600}, false, {0, 500}},   {{60, 580}, false, {0, 500}},  // exactly 100 away diagonally
        {{59, 580}, true, {0, 500}},   {{0, -599}, true, {0, -500}},  // below the bottom
        {{0, -600}, false, {0, -500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.player.x << ", " << c.player.y);
        EXPECT_EQ(rope->GetRopeOnEnable(c.player, 100), c.reach);
        // The nearest point is checked for players out of reach too: it keeps the rope's x and
        // clamps the player's y to the span, so y 599 gives 500. The reach is then the straight
        // distance to that point: from (59, 580) it is about 99.4, which is below 100.
        const engine::Vec2 near = rope->GetNearPoint(c.player);
        EXPECT_FLOAT_EQ(near.x, c.near.x);
        EXPECT_FLOAT_EQ(near.y, c.near.y);
    }
}

}  // namespace
