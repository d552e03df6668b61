/*
 * Drives PlatformServiceManager through sign-in, cloud save and load, scores and achievements.
 * Requests go in through the manager, and the platform answers frames later, so the tests step the
 * engine before they look at a result. Outcomes are read in two places: the fake's records of what
 * the platform was asked, and the fixture's `events` list, which the manager's four callbacks
 * fill. The last test swaps the fake for the local platform and passes a save from one platform
 * object to another through a shared folder.
 */
#include "services/platform_service_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "platform/device_fake.h"
#include "platform/game_services_fake.h"
#include "platform/game_services_local.h"
#include "support/temp_folder.h"

namespace {

using vf::PlatformServiceManager;
using vf::platform::FakeGameServices;
using vf::platform::ServiceStatus;

class PlatformServiceManagerTest : public EngineFixture {
protected:
    FakeGameServices services;
    vf::platform::FakeDevice device;
    std::vector<std::string> events;

    // A fixed clock makes the save's description predictable: these numbers must come back as
    // "2026-03-05 09:04:07", with single digits padded by a zero.
    PlatformServiceManagerTest() { device.SetNow(2026, 3, 5, 9, 4, 7); }

    PlatformServiceManager* Build(vf::platform::IGameServices& platform, bool cloudSaveEnable = true) {
        engine::Engine::Construction construction(engine);
        auto* m = engine.CreateObject("PlatformServiceManager")->AddComponent<PlatformServiceManager>();
        // The switch and the file name are set before SetServices and inside the construction
        // scope, because start-up uses them: by the time Build returns, the platform has been
        // initialised with this saved-games value and asked to sign in.
        m->m_IsCloudSaveEnable = cloudSaveEnable;
        m->m_CloudSaveFileName = "vinefall_save";
        m->SetServices({&platform, &device});
        // All four callbacks append to the same list, so one comparison covers which event came,
        // how often, and that no other came with it.
        m->sucessCloudSaveEvent = [this] { events.push_back("save ok"); };
        m->failCloudSaveEvent = [this] { events.push_back("save fail"); };
        m->sucessCloudLoadEvent = [this](const std::string& data, const std::string& meta) {
            events.push_back("load ok: " + data + " | " + meta);
        };
        m->failCloudLoadEvent = [this] { events.push_back("load fail"); };
        return m;
    }
    // Cloud requests are refused until sign-in has answered, so tests that expect them to be
    // accepted start here.
    PlatformServiceManager* BuildSignedIn() {
        PlatformServiceManager* m = Build(services);
        StepFrames(3);
        return m;
    }
};

TEST_F(PlatformServiceManagerTest, CreationConfiguresThePlatformAndSignsIn) {
    PlatformServiceManager* m = Build(services, true);
    EXPECT_EQ(m->activePlatform(), &services);
    EXPECT_EQ(services.initializeCount(), 1);
    EXPECT_TRUE(services.config().savedGamesEnabled);
    EXPECT_EQ(services.authenticateCount(), 1);
    EXPECT_FALSE(m->isLogin()) << "sign-in answers frames later";
    StepFrames(2);
    EXPECT_TRUE(m->isLogin());
    m->Login();
    EXPECT_EQ(services.authenticateCount(), 1) << "no second sign-in once signed in";
    m->Logout();
    EXPECT_FALSE(m->isLogin());
}

TEST_F(PlatformServiceManagerTest, FailedSignInLeavesThePlayerSignedOut) {
    services.SetSignInSucceeds(false);
    PlatformServiceManager* m = Build(services, false);
    EXPECT_FALSE(services.config().savedGamesEnabled);
    StepFrames(5);
    EXPECT_FALSE(m->isLogin());
    // Two sign-in attempts are expected in the end: the one at creation, which failed, and the one
    // this call starts in place of showing the board.
    m->OpenLeaderBoard("board");
    EXPECT_TRUE(services.shownLeaderboards().empty());
    EXPECT_EQ(services.authenticateCount(), 2) << "viewing while signed out starts sign-in instead";
}

TEST_F(PlatformServiceManagerTest, CloudRequestsWhileSignedOutReturnFalseWithNoEvent) {
    services.SetSignInSucceeds(false);
    PlatformServiceManager* m = Build(services);
    StepFrames(3);
    EXPECT_FALSE(m->CloudSave("record"));
    EXPECT_FALSE(m->CloudLoad());
    StepFrames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(services.openRequests().empty());
    // One attempt at creation, one from CloudSave and one from CloudLoad make three.
    EXPECT_EQ(services.authenticateCount(), 3) << "each request starts sign-in";
}

TEST_F(PlatformServiceManagerTest, SaveThenLoadGivesTheTextAndTheSavesDateAndTime) {
    PlatformServiceManager* m = BuildSignedIn();
    ASSERT_TRUE(m->CloudSave("enciphered record text"));
    EXPECT_TRUE(events.empty()) << "results come frames later";
    StepFrames(4);  // open, then commit
    EXPECT_EQ(events, std::vector<std::string>{"save ok"});

    device.SetNow(2026, 4, 1, 0, 0, 0);  // the description is the save's time, not the load's
    ASSERT_TRUE(m->CloudLoad());
    StepFrames(4);
    EXPECT_EQ(events.back(), "load ok: enciphered record text | 2026-03-05 09:04:07");
    ASSERT_EQ(services.openRequests().size(), 2u);
    // Save and load must open the same file with the same source and conflict rule, or the load
    // could miss what the save wrote.
    for (const auto& open : services.openRequests()) {
        EXPECT_EQ(open.name, "vinefall_save");
        EXPECT_EQ(open.source, vf::platform::SavedGameSource::ReadCacheOrNetwork);
        EXPECT_EQ(open.conflict, vf::platform::SavedGameConflict::KeepBase);
    }
}

TEST_F(PlatformServiceManagerTest, AFailedStepEndsTheRequestWithItsOneFailEvent) {
    struct Case {
        const char* name;
        ServiceStatus open, commit, read;
        bool save;
        const char* event;
    };
    const Case cases[] = {
        {"save, open fails", ServiceStatus::IoError, ServiceStatus::Success, ServiceStatus::Success, true,
         "save fail"},
        {"save, commit fails", ServiceStatus::Success, ServiceStatus::IoError, ServiceStatus::Success, true,
         "save fail"},
        {"load, open fails", ServiceStatus::IoError, ServiceStatus::Success, ServiceStatus::Success, false,
         "load fail"},
        {"load, read fails", ServiceStatus::Success, ServiceStatus::Success, ServiceStatus::IoError, false,
         "load fail"},
    };
    PlatformServiceManager* m = BuildSignedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // All three statuses are set in each round, so no failure carries over from the case
        // before. The manager is the same throughout, which also shows that a failed request does
        // not keep the next one from being accepted.
        services.SetOpenStatus(c.open);
        services.SetCommitStatus(c.commit);
        services.SetReadStatus(c.read);
        ASSERT_TRUE(c.save ? m->CloudSave("text") : m->CloudLoad());
        // Twice the frames a successful request gets elsewhere, so a second, late event would show
        // up in the list too.
        StepFrames(8);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
    }
}

TEST_F(PlatformServiceManagerTest, EventsCallWhatIsAssignedWhenTheyArrive) {
    PlatformServiceManager* m = BuildSignedIn();
    ASSERT_TRUE(m->CloudSave("text"));
    // Assigned after the request was accepted but before its answer: the manager has to look the
    // callback up when the result arrives, not keep the one it had at the start.
    m->sucessCloudSaveEvent = [this] { events.push_back("reassigned"); };
    StepFrames(4);
    EXPECT_EQ(events, std::vector<std::string>{"reassigned"});
}

TEST_F(PlatformServiceManagerTest, ScoresAndAchievementsReachThePlatform) {
    PlatformServiceManager* m = Build(services);
    m->SetLeaderBoardScore("board", 4550);  // sent while sign-in is still under way, as at start-up
    StepFrames(3);
    // The largest 32-bit int has to come through with its value unchanged.
    m->SetLeaderBoardScore("board", 2147483647);
    m->SetAchievement("first");
    // Progress is given as a fraction and reported in percent, so 0.25 arrives as 25;
    // SetAchievement reports 100.
    m->AddProgressAchievement("second", 0.25f);
    ASSERT_EQ(services.scores().size(), 2u);
    EXPECT_EQ(services.scores()[0].score, 4550);
    EXPECT_EQ(services.scores()[1].score, 2147483647LL);
    EXPECT_TRUE(services.scores()[0].signedIn) << "the score sent before sign-in waited for it";
    ASSERT_EQ(services.achievementReports().size(), 2u);
    EXPECT_DOUBLE_EQ(services.achievementReports()[0].percent, 100);
    EXPECT_DOUBLE_EQ(services.achievementReports()[1].percent, 25);
    m->OpenLeaderBoard("board");
    // Without an argument the platform receives an empty identifier.
    m->OpenLeaderBoard();
    EXPECT_EQ(services.shownLeaderboards(), (std::vector<std::string>{"board", ""}));
}

// The whole path over the local platform: the cloud copy outlives the platform object.
TEST_F(PlatformServiceManagerTest, LocalCloudCopyLoadsBackInALaterSession) {
    vf::test::TempFolder folder;
    vf::platform::LocalGameServicesSettings settings;
    settings.dataFolder = folder.path().string();
    {
        vf::platform::LocalGameServices local(settings);
        PlatformServiceManager* m = Build(local);
        StepFrames(3);
        ASSERT_TRUE(m->CloudSave("record of the first session"));
        StepFrames(4);
        EXPECT_EQ(events, std::vector<std::string>{"save ok"});
        // The manager holds a pointer to `local`, which ends with this block. Destroying its
        // object and stepping once removes the manager first, so it cannot use the platform
        // afterwards.
        engine.Destroy(&m->gameObject());
        Step();
    }
    vf::platform::LocalGameServices later(settings);
    PlatformServiceManager* m = Build(later);
    StepFrames(3);
    ASSERT_TRUE(m->CloudLoad());
    StepFrames(4);
    EXPECT_EQ(events.back(), "load ok: record of the first session | 2026-03-05 09:04:07");
}

}  // namespace
