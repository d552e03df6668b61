#include <string>
#include <variant>

#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_ui/run_ui_fixture.h"

namespace {

using vf::VideoAdResult;

class GameResults : public RunUiFixture {
protected:
    void EndRun(float meter, int gold) {
        gm->m_Meter = meter;
        gm->m_Gold = gold;
        gm->OpenScorePopup();
        WaitOpen(results());
    }
    // Which reward the results offer, as the scene's draw would have left it.
    void Offer(bool quad) {
        results()->m_DoubleButton->gameObject().SetActive(!quad);
        results()->m_QuadButton->gameObject().SetActive(quad);
    }
    engine::GameObject* RewardButton() {
        return results()->m_QuadButton->gameObject().activeSelf() ? &results()->m_QuadButton->gameObject()
                                                                  : &results()->m_DoubleButton->gameObject();
    }
};

TEST_F(GameResults, AHigherMeterIsANewHighScoreStoredAndSubmittedInCentimeters) {
    struct Case {
        const char* name;
        float stored, meter;
        bool isNew;
        const char* shownText;  // the stored high score in words, when not new
        int submitted;
    } cases[] = {
        // The store keeps its best across the cases, so they go upward.
        {"below one has no leading digit", 0.5f, 0.25f, false, ".500m", 0},
        {"new best", 3, 12.5f, true, "", 1250},
        {"equal is not new", 12.5f, 12.5f, false, "12.500m", 0},
        {"a fraction of a centimeter is cut", 12.5f, 20.349f, true, "", 2034},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        data->SetHighScore(c.stored);
        const size_t submittedBefore = services.scores().size();
        EndRun(c.meter, 0);
        EXPECT_EQ(results()->m_NewHighScore->activeSelf(), c.isNew);
        EXPECT_EQ(results()->m_HighScore->activeSelf(), !c.isNew);
        if (c.isNew) {
            EXPECT_FLOAT_EQ(data->GetHighScore(), c.meter);
            ASSERT_EQ(services.scores().size(), submittedBefore + 1);
            EXPECT_EQ(services.scores().back().first, vf::kLeaderBoardID);
            EXPECT_EQ(services.scores().back().second, c.submitted);
        } else {
            EXPECT_EQ(results()->m_HighscoreMeterText->text(), c.shownText);
            EXPECT_FLOAT_EQ(data->GetHighScore(), c.stored);
            EXPECT_EQ(services.scores().size(), submittedBefore);
        }
    }
}

TEST_F(GameResults, GoldIsBankedAndAWatchedVideoMultipliesItAfterTheWaitAndCountUp) {
    struct Case {
        const char* name;
        bool quad;
        VideoAdResult result;
        int gold, total;
    } cases[] = {
        {"double", false, VideoAdResult::Finished, 10, 20},
        {"quadruple", true, VideoAdResult::Finished, 10, 40},
        {"skipped counts as watched", false, VideoAdResult::Skipped, 10, 20},
        {"no gold still offers a video", false, VideoAdResult::Finished, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        const int before = data->GetGold();
        EndRun(5, c.gold);
        EXPECT_EQ(data->GetGold(), before + c.gold) << "banked when the results open";
        Offer(c.quad);
        services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
        Tap(RewardButton());
        ASSERT_TRUE(services.adShowing());
        services.EndAd(c.result);
        EXPECT_EQ(data->GetGold(), before + c.total);
        EXPECT_FALSE(results()->m_DoubleButton->interactable());
        EXPECT_FALSE(results()->m_QuadButton->interactable());
        StepSeconds(0.9);
        EXPECT_EQ(Digits(results()->m_Gold), std::to_string(c.gold)) << "one second of waiting first";
        StepSeconds(0.1 + 0.25);
        const int midway = std::stoi(Digits(results()->m_Gold));
        if (c.total > c.gold) {
            EXPECT_GT(midway, c.gold + (c.total - c.gold) / 4) << "about halfway up";
            EXPECT_LT(midway, c.total);
        } else {
            EXPECT_EQ(midway, 0);
        }
        StepSeconds(0.3);
        EXPECT_EQ(Digits(results()->m_Gold), std::to_string(c.total));
        EXPECT_FALSE(results()->isCountingUp());

        const int shows = services.adsShown();
        services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
        Tap(RewardButton());
        EXPECT_EQ(services.adsShown(), shows) << "a second press after the reward does nothing";
        EXPECT_EQ(data->GetGold(), before + c.total);
    }
}

TEST_F(GameResults, AFailedOrUnavailableVideoLeavesTheButtonsForAnotherTry) {
    const int before = data->GetGold();
    EndRun(5, 10);
    Offer(false);
    Tap(RewardButton());  // nothing ready: nothing happens
    EXPECT_EQ(services.adsShown(), 0);
    services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
    Tap(RewardButton());
    services.EndAd(VideoAdResult::Failed);
    EXPECT_EQ(data->GetGold(), before + 10);
    EXPECT_TRUE(results()->m_DoubleButton->interactable());
    StepSeconds(2);
    EXPECT_EQ(Digits(results()->m_Gold), "10");
}

TEST_F(GameResults, GameEndIsSentWithTheMeterAndTheGoldBeforeDoubling) {
    EndRun(12.5f, 40);
    Offer(false);
    services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
    Tap(RewardButton());
    services.EndAd(VideoAdResult::Finished);
    ASSERT_EQ(services.events().size(), 1u);
    const auto& event = services.events().front();
    EXPECT_EQ(event.name, "GameEnd");
    ASSERT_EQ(event.data.size(), 2u);
    EXPECT_DOUBLE_EQ(std::get<double>(event.data.at("meter")), 12.5);
    EXPECT_EQ(std::get<std::int64_t>(event.data.at("gold")), 40);
}

TEST_F(GameResults, TheOfferIsQuadrupleAboutOneTimeInThree) {
    int quad = 0;
    constexpr int kRuns = 300;
    for (int i = 0; i < kRuns; ++i) {
        StartRun();  // the results open once per run
        results()->Open(1, 0);
        EXPECT_NE(results()->m_DoubleButton->gameObject().activeSelf(),
                  results()->m_QuadButton->gameObject().activeSelf());
        if (results()->m_QuadButton->gameObject().activeSelf()) ++quad;
    }
    EXPECT_GT(quad, kRuns / 5);
    EXPECT_LT(quad, kRuns / 2);
}

TEST_F(GameResults, TheShareTextWritesTheMeterWithALeadingDigit) {
    EndRun(0.5f, 0);
    Tap(InFrame(results(), "ShareButton"));
    const std::string text = results()->lastShareText();
    EXPECT_NE(text.find("0.500"), std::string::npos) << text;
    EXPECT_EQ(text.find("{0}"), std::string::npos);
    EXPECT_EQ(vf::GameScorePopup::FormatShareMeter(12.25f), "12.250");
    EXPECT_EQ(vf::GameScorePopup::FormatHighScore(0), ".000m");
}

TEST_F(GameResults, ThePictureIsBlankWhenNothingCanBeCaptured) {
    EndRun(3, 0);
    EXPECT_TRUE(results()->m_DieImage->sprite().empty());
    EXPECT_TRUE(results()->m_DieImage->enabled());
}

TEST_F(GameResults, RetryStartsAFreshRunAndBackGoesToTheMenu) {
    struct Case {
        const char* name;
        const char* button;
        bool menuRegistered;
        bool freshRun;
    } cases[] = {
        {"retry", "RetryButton", true, true},
        {"back", "BackButton", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        if (c.menuRegistered)
            engine.scenes().Register("MainScene", [](engine::Engine& e) { e.CreateObject("Menu"); });
        const engine::Ref<vf::GameManager> before(gm);
        EndRun(3, 0);
        Tap(InFrame(results(), c.button));
        Step();
        Step();
        EXPECT_EQ(vf::GameManager::instance() != nullptr, c.freshRun);
        if (c.freshRun) {
            EXPECT_FALSE(before) << "the old run controller is gone";
            EXPECT_EQ(engine.timeScale(), 1) << "the new run starts unpaused";
        }
        ASSERT_NE(engine.scenes().FindScene(c.freshRun ? "GameScene" : "MainScene"), nullptr);
    }
}

}  // namespace
