/*
 * Plays the settings dialog and the cloud save and load through taps on named buttons, then checks
 * the stored switches, the labels, the stack of open dialogs and the record. A test builds the
 * menu over local services, which keep saved games in a folder, or over fake ones whose results
 * are set beforehand, then opens the settings and goes from dialog to dialog. The waits between
 * taps matter, because a dialog that is still scaling in ignores them. Two parameterised suites
 * replay one body each, over the cloud outcomes and over unreadable cloud copies.
 */
#include "menu/main_setting_popup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/base_util.h"
#include "engine/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/game_bgm.h"
#include "menu/main_base_ui.h"
#include "menu/main_cloud_confirm_popup.h"
#include "menu/main_cloud_done_popup.h"
#include "menu/main_exit_popup.h"
#include "menu/setting_fixture.h"
#include "platform/game_services_fake.h"
#include "platform/game_services_local.h"
#include "support/temp_folder.h"

namespace vf::test {
namespace {

using platform::ServiceStatus;

// Holds the services for the whole test, because the menu is given just a raw pointer to them.
class MainSettingPopupTest : public SettingFixture {
protected:
    platform::FakeGameServices fakeServices;
    std::unique_ptr<platform::LocalGameServices> localServices;

    MainSettingPopup& Settings() const { return *MainSettingPopup::instance(); }
    DataManager& Data() const { return *DataManager::instance(); }
    // Needs the music object to exist already, so it is called after the settings have been
    // opened.
    engine::AudioSource& Music() const { return *Shaft().m_BGM->m_AudioSource; }

    // The menu over the local game services (saved games in <data>/cloud/), signed in.
    void BuildLocal(bool signInFails = false) {
        platform::LocalGameServicesSettings s;
        s.dataFolder = folder.File("data");
        s.signInFails = signInFails;
        localServices = std::make_unique<platform::LocalGameServices>(s);
        BuildSettingsMenu(localServices.get());
    }
    void OpenSettings() {
        // A failed ASSERT in a helper leaves the helper, not the test that called it: the test is
        // marked as failed but runs on.
        ASSERT_TRUE(TapAndStep("SettingButton"));
        ASSERT_TRUE(WaitOpen(&Settings()));
    }
    // Cloud save through the dialogs: the button, then Yes once the question is fully open.
    void SaveToCloud() {
        // Needs the settings dialog fully open. It returns one frame after Yes without waiting for
        // the outcome, so the caller can still look at the progress dialog.
        ASSERT_TRUE(TapAndStep("CloudSaveButton"));
        ASSERT_TRUE(WaitOpen(MainCloudConfirmPopup::instance()));
        ASSERT_TRUE(TapAndStep("CloudConfirmYesButton"));
    }
};

TEST_F(MainSettingPopupTest, SettingButtonOpensTheSettingsShowingTheStoredSwitches) {
    BuildLocal();
    // Both values are set before the dialog opens, so what it shows must come from the stored
    // settings. The music switch is left alone and is expected to be on by default.
    Data().settingSE(false);
    Data().settingTutorial(true);
    OpenSettings();
    EXPECT_TRUE(Settings().m_BGMToggle->isOn());
    EXPECT_FALSE(Settings().m_SEToggle->isOn());
    EXPECT_FALSE(Settings().m_TutorialButton->interactable()) << "the tutorial is armed already";
    EXPECT_EQ(Topmost(), &Settings());
}

TEST_F(MainSettingPopupTest, MusicToggleStopsAndRestartsTheMusicAtOnceAndIsRemembered) {
    BuildLocal();
    OpenSettings();
    ASSERT_TRUE(Music().isPlaying());
    ASSERT_TRUE(Tap("BGMToggle"));
    EXPECT_FALSE(Music().isPlaying()) << "stopped within the tap, before the next frame";
    EXPECT_FALSE(Data().settingBGM());
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(prefs->GetInt(DataManager::valDNSettingBGM, 1), 0);

    // Closing and reopening makes the dialog show its switches anew, which proves the stored value
    // is used and not just the state left in the toggle.
    ASSERT_TRUE(TapAndStep("SettingCloseButton"));
    ASSERT_TRUE(WaitClosed(&Settings()));
    OpenSettings();
    EXPECT_FALSE(Settings().m_BGMToggle->isOn());
    ASSERT_TRUE(Tap("BGMToggle"));
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(prefs->GetInt(DataManager::valDNSettingBGM, 0), 1);
}

TEST_F(MainSettingPopupTest, SoundToggleIsStoredAndClicksOnlyWhenSwitchedOn) {
    BuildLocal();
    OpenSettings();
    engine::AudioSource* sound = Settings().m_SoundSource;
    ASSERT_NE(sound, nullptr);
    const int before = sound->playCount();
    // The click obeys the new setting, not the old one: the tap that switches sound off is silent,
    // and the tap that switches it on is heard.
    ASSERT_TRUE(Tap("SEToggle"));
    EXPECT_FALSE(Data().settingSE());
    EXPECT_EQ(prefs->GetInt(DataManager::valDNSettingSE, 1), 0);
    EXPECT_EQ(sound->playCount(), before) << "switched off: silent";
    ASSERT_TRUE(Tap("SEToggle"));
    EXPECT_TRUE(Data().settingSE());
    EXPECT_GT(sound->playCount(), before);
}

TEST_F(MainSettingPopupTest, TutorialButtonStaysDisabledUntilARunHasShownTheTutorial) {
    BuildLocal();
    // False means the tutorial has been shown and can be asked for again, so the button is
    // enabled. Tapping it sets the value to true, and the button is disabled until a run clears
    // it.
    Data().settingTutorial(false);
    OpenSettings();
    ASSERT_TRUE(Settings().m_TutorialButton->interactable());
    ASSERT_TRUE(TapAndStep("TutorialButton"));
    EXPECT_TRUE(Data().settingTutorial());
    EXPECT_FALSE(Settings().m_TutorialButton->interactable());

    // Reopening must not enable the button again while the tutorial is still to come.
    ASSERT_TRUE(TapAndStep("SettingCloseButton"));
    ASSERT_TRUE(WaitClosed(&Settings()));
    OpenSettings();
    EXPECT_FALSE(Settings().m_TutorialButton->interactable());

    ASSERT_TRUE(TapAndStep("SettingCloseButton"));
    ASSERT_TRUE(WaitClosed(&Settings()));
    Data().settingTutorial(false);  // what a run does once it has shown the tutorial
    OpenSettings();
    EXPECT_TRUE(Settings().m_TutorialButton->interactable());
}

TEST_F(MainSettingPopupTest, LanguageButtonCyclesKoreanEnglishJapaneseAndRelabelsAtOnce) {
    BuildLocal();
    // A fixed starting language makes the order below predictable, whatever the default is.
    Data().settingLanaguage(platform::language::Korean);
    OpenSettings();
    const TranslationDataStruct title = Data().GetTranslation("MainSettingPopup_TitleText");
    const TranslationDataStruct home = Data().GetTranslation("MainBaseUI_SettingText");
    EXPECT_EQ(Settings().m_TitleText->text(), title.kor);
    // One step of the cycle: the language expected after the tap and the two labels in it. The
    // third row returns to Korean and so closes the circle.
    struct Next {
        int language;
        std::string title, home;
    };
    for (const Next& s : {Next{platform::language::English, title.eng, home.eng},
                          Next{platform::language::Japanese, title.jap, home.jap},
                          Next{platform::language::Korean, title.kor, home.kor}}) {
        // Tap runs no frame, so both the dialog and the home screen have to be relabelled within
        // the tap.
        ASSERT_TRUE(Tap("LanguageButton"));
        EXPECT_EQ(Data().settingLanaguage(), s.language);
        EXPECT_EQ(Settings().m_TitleText->text(), s.title);
        EXPECT_EQ(MainBaseUI::instance()->m_SettingText->text(), s.home) << "the home screen follows at once";
        // Ends the frame, so the next tap falls into a new one.
        Step();
    }
}

TEST_F(MainSettingPopupTest, TapsWhileTheDialogScalesInAndASecondFingerInTheSameFrameAreIgnored) {
    BuildLocal();
    // One frame after the tap the dialog is up but still scaling in, which is the state the next
    // tap needs.
    ASSERT_TRUE(TapAndStep("SettingButton"));
    ASSERT_TRUE(Settings().isOpening());
    ASSERT_TRUE(TapAndStep("CloudSaveButton"));
    EXPECT_FALSE(MainCloudConfirmPopup::instance()->gameObject().activeSelf());

    ASSERT_TRUE(WaitOpen(&Settings()));
    ASSERT_TRUE(TapAndStep("CloudSaveButton"));
    ASSERT_TRUE(WaitOpen(MainCloudConfirmPopup::instance()));
    // Yes and No in one frame: Yes starts the save, No finds the dialog no longer on top.
    ASSERT_TRUE(Tap("CloudConfirmYesButton", 1));
    // The pointer numbers 1 and 2 stand for two fingers. With no frame between the taps, the
    // confirm dialog may still be found by name although the progress dialog is already above it.
    ASSERT_TRUE(Tap("CloudConfirmNoButton", 2));
    EXPECT_EQ(Topmost(), MainCloudDoingPopup::instance());
    Step();
    // The ignored No must not have cancelled the save either, so the run goes on to the done
    // dialog with its save text.
    ASSERT_TRUE(StepUntil([] { return Shown(MainCloudDonePopup::instance()); }));
    EXPECT_TRUE(MainCloudDonePopup::instance()->m_SaveText->activeSelf());
}

TEST_F(MainSettingPopupTest, SecondFingerOnAnotherHomeButtonInTheSameFrameOpensNothingMore) {
    BuildLocal();
    ASSERT_TRUE(Tap("SettingButton", 1));
    // The result of Tap says just that the button was found, not that it reacted. That the press
    // was ignored shows in the single open popup below.
    ASSERT_TRUE(Tap("ShopButton", 2));
    Step();
    EXPECT_EQ(PopupManager::instance()->openPopupCount(), 1);
    EXPECT_EQ(Topmost(), &Settings());
}

// Every cloud outcome ends with its own dialog and no progress dialog left on the stack, so once
// the dialogs are closed Escape asks to quit as usual.
struct CloudCase {
    const char* name;
    bool load;
    ServiceStatus status;
    const char* shown;  // the object of the done dialog that is shown; empty: the load question
    friend void PrintTo(const CloudCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a gtest test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CloudOutcomeTest : public MainSettingPopupTest, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(CloudOutcomeTest, OutcomeLeavesNoProgressDialogAndEscapeStillAsksToQuit) {
    fakeServices.SetSignedIn(true);
    // The same status is set for writing and for reading, so one field of the case serves both
    // directions. The load flag picks the path taken below.
    fakeServices.SetCommitStatus(GetParam().status);
    fakeServices.SetReadStatus(GetParam().status);
    BuildSettingsMenu(&fakeServices);
    OpenSettings();
    if (GetParam().load) {
        ASSERT_TRUE(TapAndStep("CloudLoadButton"));
    } else {
        SaveToCloud();
    }
    // Checked one frame after the request, before the outcome is awaited, so the progress dialog
    // must already be on top.
    EXPECT_TRUE(MainCloudDoingPopup::instance()->gameObject().activeSelf());
    EXPECT_EQ(Topmost(), MainCloudDoingPopup::instance());
    ASSERT_TRUE(StepUntil([] { return !MainCloudDoingPopup::instance()->gameObject().activeSelf(); }));
    // An inactive object and a removed stack entry are two separate facts. An entry left behind
    // would still count as an open dialog.
    EXPECT_FALSE(OnStack(MainCloudDoingPopup::instance()));

    const std::string shown = GetParam().shown;
    // A load that succeeds does not end in the done dialog: it first asks whether the cloud copy
    // should replace the record. Save and load share that dialog, so the test also checks that it
    // shows the load text and not the save text.
    if (shown.empty()) {
        MainCloudConfirmPopup* confirm = MainCloudConfirmPopup::instance();
        ASSERT_TRUE(WaitOpen(confirm));
        EXPECT_TRUE(confirm->m_LoadText->activeSelf());
        EXPECT_FALSE(confirm->m_SaveText->activeSelf());
        ASSERT_TRUE(TapAndStep("CloudConfirmNoButton"));
        ASSERT_TRUE(WaitClosed(confirm));
    } else {
        MainCloudDonePopup* done = MainCloudDonePopup::instance();
        ASSERT_TRUE(WaitOpen(done));
        // Both sides are compared as truth values, so the named text must be active and the others
        // inactive. For "SaveFailText" this also catches a success text left on beside it.
        for (engine::GameObject* message :
             {done->m_SaveText, done->m_SaveFailText, done->m_LoadText, done->m_LoadFailText})
            EXPECT_EQ(message->activeSelf(), message->name() == shown) << message->name();
        ASSERT_TRUE(TapAndStep("CloudDoneOkButton"));
        ASSERT_TRUE(WaitClosed(done));
    }
    // Dialogs are closed from the top down, since a covered one does not take the tap. The stack
    // must then be empty before Escape is tried.
    ASSERT_TRUE(TapAndStep("SettingCloseButton"));
    ASSERT_TRUE(WaitClosed(&Settings()));
    EXPECT_EQ(PopupManager::instance()->openPopupCount(), 0);
    PressEscape();
    EXPECT_TRUE(MainExitPopup::instance()->gameObject().activeSelf());
}

// Saving and loading are each run with success and with an I/O error. The empty name marks the
// load that leads to the question instead of a result.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CloudOutcomeTest,
    ::testing::Values(CloudCase{"SaveSucceeds", false, ServiceStatus::Success, "SaveText"},
                      CloudCase{"SaveFails", false, ServiceStatus::IoError, "SaveFailText"},
                      CloudCase{"LoadSucceeds", true, ServiceStatus::Success, ""},
                      CloudCase{"LoadFails", true, ServiceStatus::IoError, "LoadFailText"}),
    [](const ::testing::TestParamInfo<CloudCase>& c) { return std::string(c.param.name); });

TEST_F(MainSettingPopupTest, CloudRequestsWhileSignedOutOpenNoProgressDialog) {
    // With sign-in failing, the buttons still work but the requests behind them are turned down.
    BuildLocal(/*signInFails=*/true);
    OpenSettings();
    SaveToCloud();
    EXPECT_FALSE(MainCloudDoingPopup::instance()->gameObject().activeSelf());
    // The question closes after Yes even though no save was started. Waiting for that leaves the
    // settings on top for the next tap.
    ASSERT_TRUE(WaitClosed(MainCloudConfirmPopup::instance()));
    ASSERT_TRUE(TapAndStep("CloudLoadButton"));
    EXPECT_FALSE(MainCloudDoingPopup::instance()->gameObject().activeSelf());
    // Ten frames give a late outcome the chance to appear before its absence is checked.
    StepFrames(10);
    EXPECT_FALSE(MainCloudDonePopup::instance()->gameObject().activeSelf()) << "no outcome follows";
    EXPECT_EQ(Topmost(), &Settings());
    EXPECT_EQ(PopupManager::instance()->openPopupCount(), 1);
}

TEST_F(MainSettingPopupTest, ConfirmedLoadBringsBackTheSavedGoldAndHighScoreWithoutLeavingTheMenu) {
    BuildLocal();
    Data().AddGold(120);
    Data().SetHighScore(33.5f);
    Step();
    // The full record text is kept, so the end of the test can compare the whole record and not
    // just gold and high score.
    const std::string saved = Data().GetCloudSaveData();
    OpenSettings();
    SaveToCloud();
    ASSERT_TRUE(WaitOpen(MainCloudDonePopup::instance()));
    ASSERT_TRUE(TapAndStep("CloudDoneOkButton"));
    ASSERT_TRUE(WaitClosed(MainCloudDonePopup::instance()));

    // Makes the device differ from the cloud: 120 + 500 gives 620 gold, and the high score rises
    // from 33.5 to 80. Both are now above the saved values, so a load that kept the larger one
    // would fail below.
    Data().AddGold(500);
    Data().SetHighScore(80);
    Step();
    MainBaseUI* home = MainBaseUI::instance();
    ASSERT_EQ(Shows(home->m_GoldText), 620);

    ASSERT_TRUE(TapAndStep("CloudLoadButton"));
    MainCloudConfirmPopup* confirm = MainCloudConfirmPopup::instance();
    ASSERT_TRUE(WaitOpen(confirm));
    EXPECT_EQ(confirm->m_LoadMetaText->text(), "2026-03-05 09:04:07");
    EXPECT_EQ(Data().GetGold(), 620) << "nothing changes before the player confirms";
    ASSERT_TRUE(TapAndStep("CloudConfirmYesButton"));

    // Checked one frame after Yes, so the confirmed load has to reach both the data and the home
    // screen in that frame.
    EXPECT_EQ(Data().GetGold(), 120);
    EXPECT_FLOAT_EQ(Data().GetHighScore(), 33.5f);
    EXPECT_EQ(Shows(home->m_GoldText), 120);
    // The counter's digits carry one decimal place, so 33.5 reads as 335.
    EXPECT_EQ(Shows(home->m_HighMeterText), 335);
    EXPECT_EQ(Data().GetCloudSaveData(), saved);
    ASSERT_TRUE(WaitClosed(confirm));
    EXPECT_FALSE(MainCloudDonePopup::instance()->gameObject().activeSelf()) << "no dialog after a load";
    // The same object as before the load means the scene was not built again to show the new
    // values.
    EXPECT_EQ(MainBaseUI::instance(), home) << "still the same menu";
}

// A cloud copy that is not a readable record (damaged on the way, or from a build with other
// keys): confirming it keeps the record on the device and says the load failed, since a load that
// worked shows nothing at all.
struct UnreadableCloudCase {
    const char* name;
    bool enciphered;  // a stored text of the right form whose plain text is no record
    const char* text;
    friend void PrintTo(const UnreadableCloudCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableCloudCopyTest : public MainSettingPopupTest,
                                public ::testing::WithParamInterface<UnreadableCloudCase> {};

TEST_P(UnreadableCloudCopyTest, ConfirmedLoadKeepsTheRecordAndSaysTheLoadFailed) {
    BuildLocal();
    Data().AddGold(75);
    Step();
    // The record as it was before the load, which a failed load has to leave unchanged.
    const std::string stored = Data().GetCloudSaveData();
    // Enciphered text gets through deciphering and fails later, when it is read as a record. Plain
    // text goes in as it is and fails at the earlier stage.
    const std::string text =
        GetParam().enciphered ? BaseUtil::instance()->AESEncrypt(GetParam().text) : GetParam().text;
    // Written by hand in the form the local services read, because saving through the menu could
    // produce just a good copy.
    const nlohmann::json cloudFile = {
        {"name", "vinefall_save"}, {"description", "2026-03-01 10:00:00"}, {"data", text}};
    // Nothing has been saved through the menu in this test, so the cloud folder may not exist yet.
    std::filesystem::create_directories(folder.File("data/cloud"));
    WriteTextFile(folder.File("data/cloud/vinefall_save.json"), cloudFile.dump());

    OpenSettings();
    ASSERT_TRUE(TapAndStep("CloudLoadButton"));
    // The question comes up for a damaged copy as well, so the damage has to be dealt with after
    // Yes.
    ASSERT_TRUE(WaitOpen(MainCloudConfirmPopup::instance()));
    ASSERT_TRUE(TapAndStep("CloudConfirmYesButton"));
    MainCloudDonePopup* done = MainCloudDonePopup::instance();
    ASSERT_TRUE(WaitOpen(done)) << "the failed load is not reported";
    EXPECT_TRUE(done->m_LoadFailText->activeSelf());
    EXPECT_FALSE(done->m_LoadText->activeSelf());
    EXPECT_EQ(Data().GetGold(), 75);
    // Comparing the whole text shows that nothing was applied halfway. In the case with wrong
    // gold, the high score of 1 is a valid number and still must not get into the record.
    EXPECT_EQ(Data().GetCloudSaveData(), stored);
    ASSERT_TRUE(TapAndStep("CloudDoneOkButton"));
    ASSERT_TRUE(WaitClosed(done));
    EXPECT_EQ(Topmost(), &Settings()) << "only the settings dialog is left";
    EXPECT_EQ(PopupManager::instance()->openPopupCount(), 1);
}

// The rows fail at three depths: text that is not Base64, enciphered JSON that is an array and not
// an object, and an object with the right keys whose gold is a string.
INSTANTIATE_TEST_SUITE_P(
    Copies, UnreadableCloudCopyTest,
    ::testing::Values(UnreadableCloudCase{"NotBase64", false, "%%% not a stored record %%%"},
                      UnreadableCloudCase{"NotARecord", true, "[\"no record\"]"},
                      UnreadableCloudCase{"GoldOfTheWrongType", true,
                                          R"({"gold":"lots","highscore":1,"CharacterSkinSelect":0})"}),
    [](const ::testing::TestParamInfo<UnreadableCloudCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vf::test
