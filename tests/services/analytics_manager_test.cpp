/*
 * Runs AnalyticsManager against a recording fake service and checks what arrives at the far end.
 * Each test builds the manager through the fixture, calls it, and reads the fake's event list or
 * user fields at once, with no frame stepped in between. The fake's enabled switch decides whether
 * a call leaves any trace.
 */
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine_fixture.h"
#include "platform/analytics_service_fake.h"

namespace {

using vf::AnalyticsManager;
using vf::platform::FakeAnalyticsService;

class AnalyticsManagerTest : public EngineFixture {
protected:
    FakeAnalyticsService analytics;

    AnalyticsManager* Build() {
        engine::Engine::Construction construction(engine);
        auto* m = engine.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
        m->SetService(&analytics);
        return m;
    }
};

TEST_F(AnalyticsManagerTest, EventsReachTheServiceWithTheirDataUnchanged) {
    AnalyticsManager* m = Build();
    // The integer is spelled std::int64_t because the values are read back with std::get, which
    // throws when the variant holds another alternative: 12.5 must come back as a double and 40 as
    // an integer.
    m->CustomEvent("GameEnd", {{"meter", 12.5}, {"gold", std::int64_t{40}}});
    m->CustomEvent("Gacha");
    m->CustomEvent("DonateCharacter", {{"id", std::string("7")}});
    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(analytics.events()[0].name, "GameEnd");
    EXPECT_EQ(std::get<double>(analytics.events()[0].data.at("meter")), 12.5);
    EXPECT_EQ(std::get<std::int64_t>(analytics.events()[0].data.at("gold")), 40);
    EXPECT_TRUE(analytics.events()[1].data.empty());
    EXPECT_EQ(std::get<std::string>(analytics.events()[2].data.at("id")), "7");
}

TEST_F(AnalyticsManagerTest, UserDataOnlyWhileEnabledAndIdOnlyWhenGiven) {
    AnalyticsManager* m = Build();
    analytics.SetEnabled(false);
    m->SetUserData(std::string("someone"), AnalyticsManager::Gender::Female, 1990);
    EXPECT_FALSE(analytics.userId() || analytics.gender() || analytics.birthYear());

    analytics.SetEnabled(true);
    // An absent id and an empty one must both leave the stored id unset, while gender and birth
    // year from the same call are still recorded.
    for (const std::optional<std::string>& id :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        m->SetUserData(id, AnalyticsManager::Gender::Male, 2001);
        EXPECT_FALSE(analytics.userId());
    }
    EXPECT_EQ(analytics.gender(), AnalyticsManager::Gender::Male);
    EXPECT_EQ(analytics.birthYear(), 2001);
    m->SetUserData(std::string("someone"), AnalyticsManager::Gender::Unknown, 1990);
    EXPECT_EQ(analytics.userId(), "someone");
}

TEST_F(AnalyticsManagerTest, ADisabledServiceRecordsNothingAndTheGameGoesOn) {
    AnalyticsManager* m = Build();
    analytics.SetEnabled(false);
    m->CustomEvent("GameEnd", {{"meter", 1.0}});
    EXPECT_TRUE(analytics.events().empty());
}

}  // namespace
