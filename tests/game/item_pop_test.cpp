/*
 * Plays pickup sparkles and checks how they grow, fade, end and are reused. BuildItemPop makes the
 * component with its pool, and the tests follow the first sparkle of that pool through Play and
 * the frames after it.
 */
#include "game/item_pop.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/sprite_renderer.h"

namespace {

class ItemPopTest : public EngineFixture {
protected:
    vf::ItemPop* pop = nullptr;
    void SetUp() override {
        pop = vf::BuildItemPop(engine, nullptr);
        Step();
    }
};

TEST_F(ItemPopTest, ASparkleGrowsFadesAndGoesOnGameTime) {
    pop->Play({120, -340});
    engine::SpriteRenderer* sparkle = pop->m_Sparkles[0];
    EXPECT_EQ(pop->playing(), 1);
    EXPECT_FLOAT_EQ(sparkle->gameObject().WorldPosition().x, 120);
    EXPECT_FLOAT_EQ(sparkle->gameObject().WorldPosition().y, -340);
    StepFrames(9);  // 0.15 s
    EXPECT_GT(sparkle->gameObject().localScale().x, 1.2f);
    EXPECT_LT(sparkle->color().a, 1);
    engine.SetTimeScale(0);
    StepFrames(60);
    EXPECT_EQ(pop->playing(), 1) << "a paused run holds its sparkles";
    engine.SetTimeScale(1);
    // The 60 paused frames do not count, so the sparkle has now lived 9 + 12 = 21 frames, or 0.35
    // s, and has ended.
    StepFrames(12);
    EXPECT_EQ(pop->playing(), 0);
}

TEST_F(ItemPopTest, AFullPoolReusesTheOldestSparkle) {
    // No frame runs between the calls, so no sparkle can end by itself. The one extra call has to
    // take slot 0, the first one started, and moves it to x valPoolSize * 10.
    for (int i = 0; i < vf::ItemPop::valPoolSize + 1; ++i) pop->Play({static_cast<float>(i) * 10, 0});
    EXPECT_EQ(pop->playing(), vf::ItemPop::valPoolSize);
    EXPECT_FLOAT_EQ(pop->m_Sparkles[0]->gameObject().WorldPosition().x,
                    static_cast<float>(vf::ItemPop::valPoolSize) * 10);
}

}  // namespace
