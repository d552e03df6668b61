/*
 * Checks that a name for something gone reads as absent, even after a newcomer takes over its
 * place: first for SlotMap ids, then for Ref handles that outlive their engine.
 */
#include "engine/slot_map.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace {

TEST(SlotMap, AnErasedIdNeverResolvesAgainEvenWhenItsSlotIsReused) {
    engine::SlotMap<int> map;
    const engine::SlotId a = map.Insert(1);
    const engine::SlotId b = map.Insert(2);
    EXPECT_TRUE(map.Erase(a));
    EXPECT_FALSE(map.Erase(a));
    const engine::SlotId c = map.Insert(3);  // the slot freed last comes back first
    EXPECT_EQ(c.index, a.index);
    // a and c share an index, so the lookup has to tell them apart by something else in the id.
    EXPECT_EQ(map.Get(a), nullptr);
    ASSERT_NE(map.Get(c), nullptr);
    EXPECT_EQ(*map.Get(c), 3);
    EXPECT_EQ(*map.Get(b), 2);
    EXPECT_EQ(map.Get(engine::SlotId{}), nullptr);  // a default id names nothing
    EXPECT_EQ(map.size(), 2U);
}

TEST(ObjectHandles, AHandleReadsAbsentOnceItsEngineIsGoneEvenWhenAnotherTakesItsPlace) {
    engine::FakeClock clock;
    auto first = std::make_unique<engine::Engine>(clock);
    engine::Ref<engine::GameObject> old = first->CreateObject("old");
    ASSERT_TRUE(old);
    // The handle outlives the engine that made it and must still answer.
    first.reset();
    EXPECT_FALSE(old);
    engine::Engine second(clock);
    engine::Ref<engine::GameObject> fresh = second.CreateObject("fresh");  // may reuse the same slots
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
}

}  // namespace
