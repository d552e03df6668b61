// The leaderboard overlay over the game-services platform's view, on the local platform's files.
#include "services/leaderboard_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ttf_text_rasteriser.h"
#include "engine/ui/ui_system.h"
#include "menu/main_exit_popup.h"
#include "menu/menu_fixture.h"
#include "platform/game_services_local.h"
#include "platform/system_language.h"
#include "services/platform_service_manager.h"
#include "support/temp_folder.h"
#include "support/text_fit.h"

namespace vf {
namespace {

constexpr const char* kBoard = "board";  // the store fixture's and the menu's leaderboard identifier
// Centres of the buttons in pointer coordinates (y down on the 1080 x 1920 design screen).
constexpr engine::Vec2 kCloseButtonAt{540, 1920 - (960 - 750 + 130)};
// Both buttons sit on the centre line x = 540: the close button at y = 1920 - 340 = 1580, the
// menu's leaderboard button at y = 1670.
constexpr engine::Vec2 kRankButtonAt{540, 1920 - 250};

// The menu (store, home screen, dialogs) with the game-services manager and the overlay on a
// local platform whose files live in the fixture's folder.
class LeaderboardOverlayTest : public test::MenuFixture {
protected:
    // `folder` belongs to the base fixture, which is constructed first, so its path can already be
    // used in this initialiser.
    platform::LocalGameServices services{{.dataFolder = folder.path().string()}};
    // Both pointers stay null until Build has run, so a test has to call Build before any helper
    // that reads the overlay.
    PlatformServiceManager* platformManager = nullptr;
    LeaderboardOverlay* overlay = nullptr;

    // Sets the board identifier first, then creates the manager and the overlay on the same
    // `services`, then the menu, and last steps the frames that sign-in needs. A failed ASSERT in
    // here leaves Build, not the test that called it.
    void Build() {
        content.leaderBoardID = kBoard;
        {
            engine::Engine::Construction construction(engine);
            platformManager =
                engine.CreateObject("PlatformServiceManager")->AddComponent<PlatformServiceManager>();
            platformManager->SetServices({&services, &device});
            overlay = BuildLeaderboardOverlay(engine, &services);
        }
        BuildMenu();
        StepFrames(4);  // sign-in answers frames later
        ASSERT_TRUE(platformManager->isLogin());
    }
    // `scores` as the board's file: {player id, name, score in hundredths of a meter}.
    void WriteBoard(const std::vector<platform::LeaderboardEntry>& scores) {
        // Succeeds when the folder is already there, so a test may write the board a second time
        // while the overlay is open.
        std::filesystem::create_directories(folder.path() / "leaderboards");
        std::string json = std::string("{\"leaderboard\": \"") + kBoard + "\", \"scores\": [";
        for (std::size_t i = 0; i < scores.size(); ++i) {
            if (i) json += ", ";
            // Ids and names go into the JSON as they are, so test data must not contain quotes or
            // backslashes.
            json += "{\"player\": \"" + scores[i].playerId + "\", \"name\": \"" + scores[i].playerName +
                    "\", \"score\": " + std::to_string(scores[i].score) + "}";
        }
        test::WriteTextFile(folder.File(std::string("leaderboards/") + kBoard + ".json"), json + "]}");
    }
    // Presses and releases at one point with no frame in between. The service's state can be
    // checked straight after a tap, but the overlay shows the change only after the next Step.
    void Tap(engine::Vec2 at) {
        engine.ui().pointers().Feed(engine::PointerEvent::Down(engine::kMousePointerId, at));
        engine.ui().pointers().Feed(engine::PointerEvent::Up(engine::kMousePointerId, at));
    }
    bool Shown() const { return overlay->m_Screen->activeInHierarchy(); }
    // A row counts as shown when its text is active through all its parents and its highlight
    // object is active itself. The highlight is active on other players' rows too, so whose row it
    // is has to be asked of Highlighted.
    bool RowShown(int i) const {
        return overlay->m_RowTexts[static_cast<std::size_t>(i)]->gameObject().activeInHierarchy() &&
               overlay->m_RowHighlights[static_cast<std::size_t>(i)]->gameObject().activeSelf();
    }
    std::string Row(int i) const { return overlay->m_RowTexts[static_cast<std::size_t>(i)]->text(); }
    // Alpha carries the mark: a shown row that is not the local player's keeps its highlight
    // object active but fully transparent.
    bool Highlighted(int i) const {
        return overlay->m_RowHighlights[static_cast<std::size_t>(i)]->color().a > 0;
    }
    // The request opens the view on the service and the overlay follows on its next frame, hence
    // the Step before the check.
    void OpenBoard() {
        platformManager->OpenLeaderBoard(kBoard);
        Step();
        ASSERT_TRUE(Shown());
    }
};

TEST(FormatLeaderboardMeters, ShowsHundredthsAsMetersWithTwoDecimals) {
    const struct {
        std::int64_t score;
        const char* text;
    } cases[] = {{1250, "12.50 m"}, {0, "0.00 m"},         {7, "0.07 m"},
                 {100, "1.00 m"},   {123456, "1234.56 m"}, {-250, "-2.50 m"}};
    // The hundredths are padded to two digits, so 7 gives "0.07 m", and a minus sign stands once
    // in front of the whole number, so -250 gives "-2.50 m".
    for (const auto& c : cases) EXPECT_EQ(FormatLeaderboardMeters(c.score), c.text) << c.score;
    EXPECT_EQ(FormatLeaderboardRow(3, {"p", "Mina", 1250}), "3. Mina   12.50 m");
}

TEST_F(LeaderboardOverlayTest, ShowsTheTenBestInOrderWithTheLocalPlayerHighlighted) {
    std::vector<platform::LeaderboardEntry> scores;
    // Scores rise from 5 to 1005, the reverse of the order expected on screen, so the board has to
    // be sorted. The local player's 750 falls between Name8's 805 and Name7's 705, which makes it
    // rank 4 at row index 3. Twelve entries for ten rows leave out Name1 and Name0.
    for (int i = 0; i < 11; ++i)
        scores.push_back({"p" + std::to_string(i), "Name" + std::to_string(i), 100 * i + 5});
    scores.push_back({"local", "Player", 750});
    WriteBoard(scores);
    Build();
    EXPECT_FALSE(Shown());

    OpenBoard();
    EXPECT_EQ(overlay->m_Screen->GetComponent<engine::Canvas>()->sortingOrder(),
              LeaderboardOverlay::valSortingOrder);
    EXPECT_EQ(overlay->m_TitleText->text(), "Leaderboard");
    EXPECT_EQ(overlay->m_CloseText->text(), "Close");
    EXPECT_FALSE(overlay->m_EmptyText->gameObject().activeInHierarchy());
    const std::vector<std::string> expected = {
        "1. Name10   10.05 m", "2. Name9   9.05 m", "3. Name8   8.05 m", "4. Player   7.50 m",
        "5. Name7   7.05 m",   "6. Name6   6.05 m", "7. Name5   5.05 m", "8. Name4   4.05 m",
        "9. Name3   3.05 m",   "10. Name2   2.05 m"};
    for (int i = 0; i < LeaderboardOverlay::valMaxRows; ++i) {
        EXPECT_TRUE(RowShown(i)) << i;
        EXPECT_EQ(Row(i), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(Highlighted(i), i == 3) << i;
    }
    // The backdrop takes pointers: the menu's leaderboard button under it cannot be reached.
    EXPECT_EQ(engine.ui().pointers().HitTest(kRankButtonAt), nullptr);
}

// Players' names come from outside: one too long for its row is cut so the row stays one line with
// its rank and score, drawn in the real fonts.
TEST_F(LeaderboardOverlayTest, ANameTooLongForItsRowIsCutSoTheRowStaysOneLine) {
    engine::TtfTextRasteriser fonts;
    // The rasteriser is a local variable and the engine outlives it, so it has to be unset again
    // before the test ends.
    engine.ui().texts().SetRasteriser(&fonts);
    const std::string longLatin = "ThisIsAVeryLongPlayerNameThatGoesOnAndOn";
    const std::string longKorean = "김철수김철수김철수김철수김철수";
    WriteBoard({{"a", longLatin, 123456789}, {"b", longKorean, 99999999}, {"local", "Mina", 1250}});
    Build();
    for (const int language : {platform::language::Korean, platform::language::English}) {
        SCOPED_TRACE(language);
        DataManager::instance()->settingLanaguage(language);
        OpenBoard();
        const std::string cut[] = {"1. ThisIsAVery", "2. 김철수김철수"};
        const std::string score[] = {"   1234567.89 m", "   999999.99 m"};
        for (int i = 0; i < 2; ++i) {
            const std::string row = Row(i);
            // Searching backwards from position 0 can match at the start alone, so this is a
            // starts-with test. The next check wants the ellipsis directly before the complete
            // score: 123456789 must still read "1234567.89 m" although the name was cut.
            EXPECT_EQ(row.rfind(cut[i], 0), 0U) << row;
            EXPECT_NE(row.find("\u2026" + score[i]), std::string::npos) << row;
            const test::TextFit fit =
                test::MeasureText(fonts, *overlay->m_RowTexts[static_cast<std::size_t>(i)]);
            EXPECT_EQ(fit.wrappedLines, 1) << row;
            EXPECT_FALSE(fit.overflows) << row;
        }
        EXPECT_EQ(Row(2), "3. Mina   12.50 m") << "a name that fits is kept whole";
        // Closes the board so that the next language starts from a hidden overlay and its rows are
        // written afresh.
        overlay->OnCloseButtonClick();
        Step();
    }
    engine.ui().texts().SetRasteriser(nullptr);
}

TEST_F(LeaderboardOverlayTest, AnEmptyBoardShowsTheEmptyTextAndNoRows) {
    Build();
    OpenBoard();
    EXPECT_TRUE(overlay->m_EmptyText->gameObject().activeInHierarchy());
    EXPECT_EQ(overlay->m_EmptyText->text(), "No scores yet.\nBe the first on the board!");
    for (int i = 0; i < LeaderboardOverlay::valMaxRows; ++i) EXPECT_FALSE(RowShown(i)) << i;
}

TEST_F(LeaderboardOverlayTest, ZeroScoresAreNoScoresAndNamelessRowsAreNamedInTheLanguage) {
    WriteBoard({{"local", "", 0}});
    Build();
    OpenBoard();
    EXPECT_TRUE(overlay->m_EmptyText->gameObject().activeInHierarchy()) << "a fresh board with 0 m is empty";
    EXPECT_FALSE(RowShown(0));

    // Three entries give two rows, because Mina's 0 is left out. The two remaining names are
    // empty: the local player's row gets the Japanese word for "you", the other one the wording
    // for a nameless player.
    WriteBoard({{"other", "", 900}, {"local", "", 400}, {"late", "Mina", 0}});
    DataManager::instance()->settingLanaguage(platform::language::Japanese);
    OpenBoard();  // over the open one: the view changed
    EXPECT_FALSE(overlay->m_EmptyText->gameObject().activeInHierarchy());
    EXPECT_EQ(Row(0), "1. 名無しのプレイヤー   9.00 m");
    EXPECT_EQ(Row(1), "2. あなた   4.00 m");
    EXPECT_TRUE(Highlighted(1));
    EXPECT_FALSE(RowShown(2));
}

TEST_F(LeaderboardOverlayTest, TextsAreWrittenOnlyWhenTheViewChanges) {
    WriteBoard({{"p1", "Mina", 900}});
    Build();
    OpenBoard();
    ASSERT_EQ(Row(0), "1. Mina   9.00 m");
    // A marker text: if the overlay rewrote its rows every frame, Mina's line would replace it
    // within the next three.
    overlay->m_RowTexts[0]->SetText("untouched");
    StepFrames(3);
    EXPECT_EQ(Row(0), "untouched") << "an unchanged view is not written again";

    // The player's own better score, then the view opened again over the open one.
    services.ReportScore(kBoard, 1250, nullptr);
    platformManager->OpenLeaderBoard(kBoard);
    Step();
    EXPECT_EQ(Row(0), "1. You   12.50 m") << "the desktop platform knows no name: the game's word is shown";
    EXPECT_TRUE(Highlighted(0));
    EXPECT_EQ(Row(1), "2. Mina   9.00 m");
    EXPECT_FALSE(Highlighted(1));
}

TEST_F(LeaderboardOverlayTest, MenuButtonOpensTheBoardAndItsCloseButtonClosesIt) {
    WriteBoard({{"p1", "Mina", 900}});
    Build();
    // 12.5 m becomes 1250 hundredths on the board, which puts the local player ahead of Mina's
    // 900.
    DataManager::instance()->SetHighScore(12.5f);
    Tap(kRankButtonAt);
    Step();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(services.leaderboardView().leaderboardId, kBoard);
    EXPECT_EQ(Row(0), "1. You   12.50 m") << "the high score is submitted before the board opens";

    // Makes sure the point really lies on the close button, so that the tap below tests the button
    // and not a miss.
    ASSERT_EQ(engine.ui().pointers().HitTest(kCloseButtonAt), overlay->m_CloseButton);
    Tap(kCloseButtonAt);
    EXPECT_FALSE(services.leaderboardView().open);
    Step();
    EXPECT_FALSE(Shown());
    EXPECT_NE(engine.ui().pointers().HitTest(kRankButtonAt), nullptr) << "the menu takes pointers again";
}

TEST_F(LeaderboardOverlayTest, EscapeClosesTheBoardWithoutTheExitDialog) {
    Build();
    OpenBoard();
    PressEscape();
    EXPECT_FALSE(services.leaderboardView().open);
    // Enough frames for an exit dialog opened by the same key press to appear before its absence
    // is checked.
    StepFrames(30);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(MainExitPopup::instance()->gameObject().activeSelf());

    PressEscape();  // with the board closed the key is the menu's again
    EXPECT_TRUE(MainExitPopup::instance()->gameObject().activeSelf());
}

TEST_F(LeaderboardOverlayTest, TheKeysOpenTheViewFromTheHomeScreenAndCloseIt) {
    Build();
    StepFrames(20);
    // Two steps down bring the focus to Ranking and Enter presses it, so the board opens without a
    // pointer.
    for (engine::Key key : {engine::Key::Down, engine::Key::Down, engine::Key::Enter}) PressKey(key);
    Step();
    ASSERT_TRUE(Shown()) << "Ranking was pressed";
    StepFrames(20);
    PressKey(engine::Key::Enter);  // its close button has the focus
    Step();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(MainExitPopup::instance()->gameObject().activeSelf());
}

}  // namespace
}  // namespace vf
