/*
 * Builds the real menu scene and steps it frame by frame to check the menu music, the Escape key,
 * the save on quitting, the gold digits and the message dialog. The tests call BuildMenu first and
 * run at least one frame before their checks, because parts of the scene come into being on that
 * frame. After that they reach the scene through its singletons and change settings through
 * DataManager, then look at the component that should have reacted.
 */
#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/preferences.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/text.h"
#include "framework/game_bgm.h"
#include "framework/popup_manager.h"
#include "framework/sprite_number.h"
#include "menu/main_base_ui.h"
#include "menu/main_exit_popup.h"
#include "menu/main_message_popup.h"
#include "menu/menu_fixture.h"

namespace vf::test {
namespace {

class MainMenuTest : public MenuFixture {
protected:
    // Follows m_BGM without a check, so at least one frame must have run after BuildMenu.
    engine::AudioSource& Music() const { return *Shaft().m_BGM->m_AudioSource; }
    // Thirty frames outlast the opening or closing animation of a dialog in these tests.
    void WaitForAnimations() { StepFrames(30); }
};

TEST_F(MainMenuTest, MusicToggleStopsAndRestartsTheMenuMusic) {
    BuildMenu();
    StepFrames(2);  // the music object is made on the first frame and starts on its own first frame
    ASSERT_NE(Shaft().m_BGM, nullptr);
    EXPECT_EQ(GameBGM::instance(), Shaft().m_BGM);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().lastPlayed(), kMenuMusicClip);
    EXPECT_EQ(Music().playCount(), 1);

    // No frame is stepped between the setting and the check, so the music has to react inside the
    // call itself.
    DataManager::instance()->settingBGM(false);
    EXPECT_FALSE(Music().isPlaying());
    DataManager::instance()->settingBGM(true);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().playCount(), 2);  // a stopped source starts again from the beginning
    DataManager::instance()->settingBGM(true);
    EXPECT_EQ(Music().playCount(), 2);  // playing music is left running
}

TEST_F(MainMenuTest, MenuStartedWithMusicOffStaysSilent) {
    BuildMenu();
    // Switched off before the first frame, so the music object is created with the setting already
    // off. A play count of 0 then shows it never started, not that it was started and stopped.
    DataManager::instance()->settingBGM(false);
    StepFrames(3);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(Music().playCount(), 0);
}

TEST_F(MainMenuTest, EscapeWithNoDialogOpensTheExitDialogAndClosesItAgain) {
    BuildMenu();
    Step();
    PressEscape();
    ASSERT_NE(MainExitPopup::instance(), nullptr);
    EXPECT_TRUE(MainExitPopup::instance()->gameObject().activeSelf());
    // The second Escape should meet a fully open dialog. Closing is animated too, hence the second
    // wait before the object is expected to be inactive.
    WaitForAnimations();
    PressEscape();
    WaitForAnimations();
    EXPECT_FALSE(MainExitPopup::instance()->gameObject().activeSelf());
    EXPECT_EQ(PopupManager::instance()->openPopupCount(), 0);
}

TEST_F(MainMenuTest, EscapeWithANonClosableDialogOpenDoesNothing) {
    BuildMenu();
    Step();
    MainMessagePopup* message = MainMessagePopup::instance();
    ASSERT_NE(message, nullptr);
    // With this flag off, Escape neither closes the message nor falls through to the exit dialog,
    // so the count of open popups stays at 1.
    message->m_IsCloseByEscape = false;
    message->Open("hello");
    WaitForAnimations();
    PressEscape();
    WaitForAnimations();
    EXPECT_TRUE(message->gameObject().activeSelf());
    EXPECT_FALSE(MainExitPopup::instance()->gameObject().activeSelf());
    EXPECT_EQ(PopupManager::instance()->openPopupCount(), 1);
}

TEST_F(MainMenuTest, ExitYesWritesTheRecordBeforeQuitting) {
    BuildMenu();
    Step();
    DataManager* data = DataManager::instance();
    // A new Preferences object on the same path reads the file, not the values the running
    // DataManager holds in memory.
    const std::string before = engine::Preferences(prefsPath).GetString(DataManager::valSaveDataID);
    data->AddGold(77);  // not yet saved: that happens at the end of a frame
    // No frame follows the click, so the end-of-frame save can't help: the handler has to write
    // the record itself.
    MainExitPopup::instance()->OnYesButtonClick();
    const std::string onDisk = engine::Preferences(prefsPath).GetString(DataManager::valSaveDataID);
    EXPECT_NE(onDisk, before);
    EXPECT_EQ(onDisk, data->GetCloudSaveData());
    EXPECT_TRUE(device.quitRequested());
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, TheHomeScreenShowsEveryDigitOfTheLargestGold) {
    BuildMenu();
    Step();
    // The largest signed 32-bit value has ten digits, so a counter with fewer slots would lose
    // some.
    DataManager::instance()->AddGold(2147483647);
    Step();
    const SpriteNumber* gold = MainBaseUI::instance()->m_GoldText;
    std::string shown;
    for (const auto& slot : gold->m_NumberPiece) {
        const engine::SpriteRenderer* digit = slot.Get();
        // The slots run from the lowest digit up, so each one goes in front of the text so far: 7,
        // 4, 6 build "7", "47", "647". The digit is the last character of the sprite name, and
        // disabled slots are skipped.
        if (digit && digit->enabled()) shown.insert(shown.begin(), digit->spriteName().back());
    }
    EXPECT_EQ(shown, "2147483647");
}

TEST_F(MainMenuTest, MessageDialogTakesTheExitDialogsYesLabel) {
    BuildMenu();
    Step();
    MainMessagePopup::instance()->Open("not enough");
    EXPECT_EQ(MainMessagePopup::instance()->m_Text->text(), "not enough");
    EXPECT_EQ(MainMessagePopup::instance()->m_YesText->text(),
              DataManager::instance()->GetCurrentTranslation("MainExitPopup_YesText"));
}

}  // namespace
}  // namespace vf::test
