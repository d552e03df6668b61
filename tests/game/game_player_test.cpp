/*
 * Drives one character through its movement limits, hits and facing, and reads the results from
 * its body, sprite and anchor. SetUp attaches these parts by hand before Init, whose limits the
 * tests then probe. The limit tests place the character, set a speed and call one limit method
 * directly, with no frame in between; the fade and facing tests step the engine, since those
 * results depend on frames.
 */
#include "game/game_player.h"

#include "engine/engine_fixture.h"
#include "engine/rigidbody_2d.h"
#include "engine/sprite_renderer.h"

namespace {

class GamePlayerTest : public EngineFixture {
protected:
    void SetUp() override {
        engine::GameObject* root = engine.CreateObject("Player");
        player = root->AddComponent<vf::GamePlayer>();
        player->m_Rigidbody2D = root->AddComponent<engine::Rigidbody2D>();
        engine::GameObject* sprite = engine.CreateObject("Sprite", root);
        player->m_MainSprite.push_back(sprite->AddComponent<engine::SpriteRenderer>());
        // The tests meet 500 as the wall distance from x 0, 800 as the height allowed above the
        // camera and -20 as the fastest fall.
        player->Init(1, 500, 800, -20);
        player->SetOnRope(false);
    }
    void Place(float x, float y) { player->gameObject().SetLocalPosition({x, y, 0}); }
    engine::Vec2 Velocity() { return player->m_Rigidbody2D->velocity(); }
    void SetVelocity(float x, float y) { player->m_Rigidbody2D->SetVelocity({x, y}); }

    vf::GamePlayer* player = nullptr;
};

TEST_F(GamePlayerTest, WallsStopOnlyTheMotionIntoThem) {
    struct Case {
        float x, vx;
        // At exactly x 500 a speed of 3 becomes 0 although the position needs no correction, so
        // the limit itself counts as touching the wall.
        float expectX, expectVx;
    } cases[] = {
        {510, 3, 500, 0},                         // pressing against the right wall
        {500, 3, 500, 0},    {500, -3, 500, -3},  // moving away is not blocked
        {-520, -3, -500, 0}, {-500, 3, -500, 3}, {200, 3, 200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " vx " << c.vx);
        Place(c.x, 0);
        SetVelocity(c.vx, 1);
        player->MoveLimit();
        EXPECT_FLOAT_EQ(player->gameObject().localPosition().x, c.expectX);
        EXPECT_FLOAT_EQ(Velocity().x, c.expectVx);
        EXPECT_FLOAT_EQ(Velocity().y, 1);
    }
}

TEST_F(GamePlayerTest, RiseStopsAboveTheCeilingButAFallGoesOn) {
    struct Case {
        float aboveCamera, vy, expectVy;
    } cases[] = {{801, 2, 0}, {800, 2, 2}, {900, -1, -1}, {100, 2, 2}};
    for (const Case& c : cases) {
        // With the camera at -1000 the ceiling is y -200: 801 gives -199 and stops the rise, while
        // 800 gives exactly -200 and keeps it.
        Place(0, -1000 + c.aboveCamera);
        SetVelocity(1, c.vy);
        player->JumpLimit(-1000);
        EXPECT_FLOAT_EQ(Velocity().y, c.expectVy) << "at " << c.aboveCamera << " above the camera";
        EXPECT_FLOAT_EQ(Velocity().x, 1);
    }
}

TEST_F(GamePlayerTest, FallIsCappedAndDropsStraightDown) {
    SetVelocity(3, -25);
    player->VelocityLimit();
    EXPECT_FLOAT_EQ(Velocity().x, 0);
    EXPECT_FLOAT_EQ(Velocity().y, -20);
    SetVelocity(3, -19);
    player->VelocityLimit();
    EXPECT_FLOAT_EQ(Velocity().x, 3);
}

TEST_F(GamePlayerTest, AHitWhileHangingThrowsUpwardKeepingSidewaysSpeed) {
    player->SetOnRope(true);
    EXPECT_TRUE(player->isOnRope());
    player->Damaged(3, 0.8f);
    EXPECT_FALSE(player->isOnRope());
    EXPECT_TRUE(player->isGod());
    EXPECT_FLOAT_EQ(Velocity().y, 3);
}

TEST_F(GamePlayerTest, InvulnerabilityFadesTheSpritesForItsTimeEvenOnARope) {
    Step();
    player->Damaged(3, 0.8f);
    EXPECT_FLOAT_EQ(player->m_MainSprite[0]->color().a, 0.5f);
    player->SetOnRope(true);
    // At 60 frames a second 47 frames fall just short of the 0.8 s passed to Damaged; two more
    // make about 0.817 s and end it.
    StepFrames(47);  // 0.78 s
    EXPECT_TRUE(player->isGod());
    EXPECT_FLOAT_EQ(player->m_MainSprite[0]->color().a, 0.5f);
    StepFrames(2);
    EXPECT_FALSE(player->isGod());
    EXPECT_FLOAT_EQ(player->m_MainSprite[0]->color().a, 1.0f);
}

TEST_F(GamePlayerTest, FacingFollowsTheSidewaysSpeedInTheAir) {
    engine::GameObject* anchor = engine.CreateObject("Anchor", &player->gameObject());
    player->m_Anchor = anchor;
    Step();
    SetVelocity(3, 0);
    Step();
    EXPECT_FLOAT_EQ(anchor->localScale().x, -1);  // mirrored: the art faces left
    SetVelocity(-3, 0);
    Step();
    EXPECT_FLOAT_EQ(anchor->localScale().x, 1);
}

}  // namespace
