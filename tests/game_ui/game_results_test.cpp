/*
 * Checks what the end of a run does: the high score, banked gold, reward video, analytics event,
 * share note and picture, and the buttons that leave the results. Except for the offer statistics,
 * the tests go through EndRun, then read the saved data, the dialog's widgets and the records of
 * the fake services. Which reward button shows is random, so a test that needs one calls Offer
 * after EndRun, and marks a video ready before a tap that should show it. Tests with a case table
 * start a new run per row, while saved data and service records carry over, so they compare with
 * values read beforehand.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "data/base_util.h"
#include "data/translation_table.h"
#include "engine/camera.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "game/game_camera.h"
#include "game_ui/run_ui_fixture.h"
#include "platform/device_fake.h"
#include "platform/share_sheet_fake.h"
#include "support/fake_render_system.h"
#include "support/temp_folder.h"

namespace {

using vf::VideoAdResult;
using vf::test::FakeRenderSystem;

class GameResults : public RunUiFixture {
protected:
    // The meter and gold go in before the score popup opens, because opening it banks the gold and
    // settles the high score. Returns once the opening animation is over, or after one second at
    // the latest.
    void EndRun(float meter, int gold) {
        gm->m_Meter = meter;
        gm->m_Gold = gold;
        gm->OpenScorePopup();
        WaitOpen(results());
    }
    // Which reward the results offer, as the scene's draw would have left it.
    void Offer(bool quad) {
        // Call it after EndRun: opening the results picks an offer at random, and this replaces
        // that pick.
        results()->m_DoubleButton->gameObject().SetActive(!quad);
        results()->m_QuadButton->gameObject().SetActive(quad);
    }
    // Falls back to the double button when the quadruple one is hidden, even if both are hidden.
    engine::GameObject* RewardButton() {
        return results()->m_QuadButton->gameObject().activeSelf() ? &results()->m_QuadButton->gameObject()
                                                                  : &results()->m_DoubleButton->gameObject();
    }
};

// The submitted score is the meter times 100 with the rest cut off, not rounded: 12.5 gives 1250,
// and 20.349 gives 2034 where rounding would give 2035. A meter equal to the stored best is
// neither stored nor submitted.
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
        // Submissions pile up over the rows, so a row is judged by the growth of the list rather
        // than by its size.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        const int before = data->GetGold();
        EndRun(5, c.gold);
        EXPECT_EQ(data->GetGold(), before + c.gold) << "banked when the results open";
        // Lets the first count-up, from zero to the run's gold, finish, so that the digits read
        // later belong to the reward alone.
        StepSeconds(1);
        Offer(c.quad);
        services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
        Tap(RewardButton());
        ASSERT_TRUE(services.adShowing());
        services.EndAd(c.result);
        EXPECT_EQ(data->GetGold(), before + c.total);
        EXPECT_FALSE(results()->m_DoubleButton->interactable());
        EXPECT_FALSE(results()->m_QuadButton->interactable());
        EXPECT_LT(RewardButton()->GetComponent<engine::Image>()->tint().a, 1.0f) << "looks spent";
        EXPECT_EQ((c.quad ? results()->m_QuadText : results()->m_DoubleText)->text(),
                  vf::ui::Translate("GameScorePopup_RewardSpentText"));
        // 54 frames after the ad ends the number must still be the run's own gold, although the
        // bank already holds the total.
        StepSeconds(0.9);
        EXPECT_EQ(Digits(results()->m_Gold), std::to_string(c.gold)) << "one second of waiting first";
        // 21 more frames, so 1.25 s since the ad: a quarter second into the count. The lower bound
        // is a quarter of the way up in whole numbers, 10 + 10 / 4 = 12 for double and 10 + 30 / 4
        // = 17 for quadruple. By 1.55 s the total must stand.
        StepSeconds(0.1 + 0.25);
        const int midway = std::stoi(Digits(results()->m_Gold));
        EXPECT_GT(midway, c.gold + (c.total - c.gold) / 4) << "about halfway up";
        EXPECT_LT(midway, c.total);
        StepSeconds(0.3);
        EXPECT_EQ(Digits(results()->m_Gold), std::to_string(c.total));
        EXPECT_FALSE(results()->isCountingUp());

        const int shows = services.adsShown();
        // A video is made ready again so that the lack of one cannot be why the second press shows
        // nothing.
        services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
        Tap(RewardButton());
        EXPECT_EQ(services.adsShown(), shows) << "a second press after the reward does nothing";
        EXPECT_EQ(data->GetGold(), before + c.total);
    }
}

// Only the shown number counts: the whole gold is in the bank as soon as the results open.
TEST_F(GameResults, TheRunsGoldCountsUpFromZeroAfterItIsBanked) {
    const int before = data->GetGold();
    EndRun(5, 30);
    EXPECT_EQ(data->GetGold(), before + 30);
    // The opening animation has passed by now, yet the count must still be running. std::stoi
    // throws on an empty string, so at least one digit has to be visible here.
    const int shown = std::stoi(Digits(results()->m_Gold));
    EXPECT_LT(shown, 30) << "still counting";
    StepSeconds(1);
    EXPECT_EQ(Digits(results()->m_Gold), "30");
    EXPECT_FALSE(results()->isCountingUp());
    EXPECT_EQ(data->GetGold(), before + 30);
}

TEST_F(GameResults, ARunWithoutGoldOffersNoVideo) {
    EndRun(5, 0);
    EXPECT_FALSE(results()->m_DoubleButton->gameObject().activeSelf());
    EXPECT_FALSE(results()->m_QuadButton->gameObject().activeSelf());
    EXPECT_EQ(Digits(results()->m_Gold), "0");
}

TEST_F(GameResults, AFailedOrUnavailableVideoLeavesTheButtonsForAnotherTry) {
    const int before = data->GetGold();
    EndRun(5, 10);
    // Fixes the offer on double, because the check after the failed ad looks at that button.
    Offer(false);
    Tap(RewardButton());  // nothing ready: nothing happens
    EXPECT_EQ(services.adsShown(), 0);
    services.SetReady(vf::VideoAdManager::valRewardedVideoID, true);
    Tap(RewardButton());
    services.EndAd(VideoAdResult::Failed);
    EXPECT_EQ(data->GetGold(), before + 10);
    EXPECT_TRUE(results()->m_DoubleButton->interactable());
    // Longer than the one second wait and the count-up that a reward would bring, so a wrongly
    // granted one would show in the digits.
    StepSeconds(2);
    EXPECT_EQ(Digits(results()->m_Gold), "10");
}

// The bank gains 80 in the end, but the event must carry 40, the run's own gold. std::get throws
// when the value has another type, so the test also fixes the meter as a double and the gold as a
// 64-bit integer.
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
        results()->Open(1, 5);
        // Exactly one of the two buttons may show. This needs a run with gold, since a run without
        // any hides both.
        EXPECT_NE(results()->m_DoubleButton->gameObject().activeSelf(),
                  results()->m_QuadButton->gameObject().activeSelf());
        if (results()->m_QuadButton->gameObject().activeSelf()) ++quad;
    }
    // At one in three, 300 runs give about 100 quadruple offers with a standard deviation near 8.
    // The bounds of 60 and 150 lie about five and six deviations away, so chance alone hardly ever
    // fails the test.
    EXPECT_GT(quad, kRuns / 5);
    EXPECT_LT(quad, kRuns / 2);
}

// The two formats differ below one meter: the share text writes 0.5 as 0.500, while the high score
// drops the leading zero, as in .500m.
TEST_F(GameResults, TheShareTextWritesTheMeterWithALeadingDigit) {
    EndRun(0.5f, 0);
    Tap(InFrame(results(), "ShareButton"));
    const std::string text = results()->lastShareText();
    EXPECT_NE(text.find("0.500"), std::string::npos) << text;
    EXPECT_EQ(text.find("{0}"), std::string::npos);
    EXPECT_EQ(vf::GameScorePopup::FormatShareMeter(12.25f), "12.250");
    EXPECT_EQ(vf::GameScorePopup::FormatHighScore(0), ".000m");
}

TEST_F(GameResults, AShareSaysWhereThePictureWentOrThatItCouldNotBeSaved) {
    vf::test::TempFolder home;
    vf::platform::FakeDevice pictures;
    pictures.SetPictureFolder((home.path() / "Pictures").string());
    // The date and time parts are joined without zero padding, so 2026, 3, 5, 9, 4, 7 becomes
    // 202635947 in the file name.
    pictures.SetNow(2026, 3, 5, 9, 4, 7);
    vf::platform::FakeShareSheet sheet;
    FakeRenderSystem render;
    render.screen = FakeRenderSystem::Filled(27, 48, 0);
    EndRun(3, 0);
    engine::GameObject* strip = results()->m_ShareNoteText->gameObject().parent();
    EXPECT_FALSE(strip->activeSelf());

    engine.SetRender(&render);
    data->m_BaseUtil->SetShareServices({&pictures, &sheet});
    Tap(InFrame(results(), "ShareButton"));
    StepFrames(3);
    const std::string saved = (home.path() / "Pictures" / "vinefall" / "screenshot_202635947.png").string();
    EXPECT_TRUE(strip->activeInHierarchy());
    EXPECT_EQ(results()->m_ShareNoteText->text(),
              vf::FormatPlaceholder(vf::ui::Translate("GameScorePopup_ShareSavedText"), saved));

    pictures.SetPictureFolder("");  // nowhere to keep a picture
    Tap(InFrame(results(), "ShareButton"));
    StepFrames(3);
    EXPECT_EQ(results()->m_ShareNoteText->text(), vf::ui::Translate("GameScorePopup_ShareFailedText"));
    // The fakes are locals, while the engine and the base util were handed their addresses, so
    // both are detached before the fakes go out of scope. The checks above are EXPECTs, which do
    // not return early, so a failed one still leads here.
    data->m_BaseUtil->SetShareServices({});
    engine.SetRender(nullptr);
}

TEST_F(GameResults, ThePictureIsBlankWhenNothingCanBeCaptured) {
    EndRun(3, 0);
    EXPECT_TRUE(results()->m_DieImage->sprite().empty());
    EXPECT_TRUE(results()->m_DieImage->enabled());
}

// The picture is the middle of what the share camera sees, as tall for its width as the dialog's
// frame: the character, wherever the run's camera lets it be, stands inside it whole.
TEST_F(GameResults, ThePictureOfTheRunsEndHoldsTheWholeCharacter) {
    struct Case {
        const char* name;
        float aboveCamera;  // pixels
    } cases[] = {
        {"where the camera keeps it", vf::GameManager::valCameraDownPos},
        {"as high as it can rise", vf::GameManager::valPlayerMoveMaxYDistance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        vf::GameCamera* rig = vf::GameCamera::instance();
        ASSERT_NE(rig, nullptr);
        const float cameraY = rig->gameObject().localPosition().y;
        player().gameObject().SetLocalPosition({0, cameraY + c.aboveCamera, 0});
        EndRun(3, 0);
        const engine::Camera* share = rig->m_ShareCamera;
        const engine::RenderTexture& target = rig->m_ShareRenderTexture;
        const auto* frame = results()->m_DieImage->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_TRUE(share && frame && target.IsValid());
        const float div = frame->size().y / frame->size().x;
        // The orthographic size is half the height of the view in world units, hence the factor 2.
        const float unitsPerPixel = 2 * share->orthographicSize() / static_cast<float>(target.height);
        // The crop takes the full width and as much height as the frame's shape asks for, up to
        // the whole target. For example, a 270 by 480 target and a square frame give a crop 270
        // pixels high.
        const float cropHeight =
            std::min(static_cast<float>(target.width) * div, static_cast<float>(target.height));
        const float halfBody = 0.5f * vf::GamePlayer::valColliderSizeY * vf::GameManager::valPixelToMeter;
        const float offset = player().gameObject().WorldPosition().y - share->gameObject().WorldPosition().y;
        // The distance between the centres plus half the body must stay below half the crop, which
        // covers head and feet alike, whichever side of the camera the player is on.
        EXPECT_LT(std::abs(offset) + halfBody, 0.5f * cropHeight * unitsPerPixel);
    }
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
        // A Ref turns false once its object is destroyed, which a bare copy of gm could not show.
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
