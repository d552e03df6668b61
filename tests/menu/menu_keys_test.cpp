// The menu's dialogs and home screen by keyboard and pad: where the focus starts, where Tab takes
// it, and that a key presses the focused button once, as a tap would.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/ui/button.h"
#include "framework/focus_navigator.h"
#include "framework/popup_manager.h"
#include "menu/main_base_ui.h"
#include "menu/main_character_popup.h"
#include "menu/main_cloud_confirm_popup.h"
#include "menu/main_cloud_done_popup.h"
#include "menu/main_coupon_popup.h"
#include "menu/main_credit_popup.h"
#include "menu/main_exit_popup.h"
#include "menu/main_message_popup.h"
#include "menu/main_setting_popup.h"
#include "menu/main_shop_gold_popup.h"
#include "menu/main_shop_popup.h"
#include "menu/main_skin_select_popup.h"
#include "menu/menu_fixture.h"
#include "support/case_name.h"

namespace vf::test {
namespace {

// Starts each test on a menu that already takes presses. Since PressKey runs one frame per key, a
// row of calls is a row of separate key presses.
class MenuKeys : public MenuFixture {
protected:
    void SetUp() override {
        BuildMenu();
        StepFrames(20);  // the home screen has been up a moment: it takes presses
    }
    // Looks the navigator up by name under the popup manager with no null checks, so the menu must
    // have been built.
    FocusNavigator& Focus() const {
        return *PopupManager::instance()
                    ->gameObject()
                    .FindChild("FocusNavigator")
                    ->GetComponent<FocusNavigator>();
    }
    std::string Focused() const {
        const engine::Selectable* s = Focus().focused();
        // No focus gives an empty name, so a failed comparison prints a readable difference
        // instead of following a null pointer.
        return s ? s->gameObject().name() : "";
    }
    void WaitForAnimations() { StepFrames(30); }
    // Tab from the default all the way round: the names it passes, back to the default.
    std::vector<std::string> TabRound() {
        std::vector<std::string> names{Focused()};
        // The limit of 40 ends the walk if Tab never comes back to the start. A dialog with a
        // single element gives its name twice, such as {"Close", "Close"}. Just the first name
        // ends the round, so repeated names in the middle, like the two CharacterIcon entries, are
        // fine.
        for (int i = 0; i < 40; ++i) {
            PressKey(engine::Key::Tab);
            names.push_back(Focused());
            if (names.back() == names.front()) break;
        }
        return names;
    }
};

struct DialogCase {
    const char* name;
    // A function and not a popup pointer, because the cases are created before any menu exists. It
    // is called in the test body, once SetUp has built the scene.
    std::function<void()> open;
    std::vector<std::string> tabRound;  // from the default, round to it again
};
// Stands in the namespace of DialogCase so that gtest finds it and prints the name instead of raw
// bytes.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuDialogFocus : public MenuKeys, public testing::WithParamInterface<DialogCase> {};

TEST_P(MenuDialogFocus, OpensOnItsDefaultAndTabGoesRoundInReadingOrder) {
    GetParam().open();
    WaitForAnimations();
    PressKey(engine::Key::Tab);  // the first key only shows the focus
    EXPECT_TRUE(Focus().isRingShown());
    // Comparing the whole list checks the default, the order and the way back to the start in one
    // go.
    EXPECT_EQ(TabRound(), GetParam().tabRound);
}

// Some case names contain spaces, which gtest does not accept in test names, so CaseName has to
// turn them into valid ones. The first name of each list is the default focus: for the exit dialog
// it is No, so a hasty Enter does not quit.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, MenuDialogFocus,
    testing::Values(
        DialogCase{"exit", [] { MainExitPopup::instance()->Open(); }, {"No", "Yes", "No"}},
        DialogCase{"message",
                   [] { MainMessagePopup::instance()->Open("hello"); },
                   {"MessageOkButton", "MessageOkButton"}},
        DialogCase{"credit", [] { MainCreditPopup::instance()->Open(); }, {"Close", "Close"}},
        DialogCase{"settings",
                   [] { MainSettingPopup::instance()->Open(); },
                   // the tutorial entry is disabled while the tutorial is still to come
                   {"SettingCloseButton", "BGMToggle", "SEToggle", "LanguageButton", "CreditButton",
                    "CouponButton", "CloudSaveButton", "CloudLoadButton", "SettingCloseButton"}},
        DialogCase{"shop",
                   [] { MainShopPopup::instance()->Open(); },
                   {"FreeGoldButton", "ShopCloseButton", "FreeGoldButton"}},
        DialogCase{"gold received",
                   [] { MainShopGoldPopup::instance()->Open(100); },
                   {"GoldOkButton", "GoldOkButton"}},
        DialogCase{"characters",
                   [] { MainCharacterPopup::instance()->Open(); },
                   // only the characters one may choose take the focus
                   {"CharacterCloseButton", "CharacterIcon", "CharacterIcon", "GachaButton",
                    "CharacterCloseButton"}},
        DialogCase{
            "character detail",
            [] { MainSkinSelectPopup::instance()->Open(MainSkinSelectPopup::SkinKindEnum::Character, 0); },
            {"SkinActionButton", "SkinCloseButton", "CharacterIcon", "SkinActionButton"}},
        DialogCase{
            "cloud confirm",
            [] { MainCloudConfirmPopup::instance()->Open(MainCloudConfirmPopup::CloudStateEnum::Load, ""); },
            {"CloudConfirmNoButton", "CloudConfirmYesButton", "CloudConfirmNoButton"}},
        DialogCase{
            "cloud done",
            [] { MainCloudDonePopup::instance()->Open(MainCloudDonePopup::CloudStateEnum::Save, false); },
            {"CloudDoneOkButton", "CloudDoneOkButton"}},
        DialogCase{"coupon",
                   [] { MainCouponPopup::instance()->Open(); },
                   {"CouponInput", "CouponYesButton", "CouponNoButton", "CouponInput"}}),
    CaseName{});

TEST_F(MenuKeys, TheHomeScreenStartsOnStartAndTheArrowsWalkItsButtons) {
    EXPECT_EQ(Focused(), "StartButton");
    EXPECT_FALSE(Focus().isRingShown()) << "no ring before a key";
    // The rows are one walk, each starting where the one before ended, so changing a row shifts
    // all that follow. The repeated Left shows that the focus stops at the edge, and the last two
    // Tabs go from SettingButton round to StartButton.
    struct Move {
        engine::Key key;
        const char* to;
    } moves[] = {
        {engine::Key::Down, "StartButton"},  // shows the focus
        {engine::Key::Down, "RankingButton"},   {engine::Key::Left, "ShopButton"},
        {engine::Key::Left, "CharacterButton"}, {engine::Key::Left, "CharacterButton"},  // nothing further
        {engine::Key::Up, "StartButton"},       {engine::Key::Right, "SocialButton"},
        {engine::Key::Tab, "SettingButton"},    {engine::Key::Tab, "StartButton"},
    };
    for (const Move& m : moves) {
        PressKey(m.key);
        EXPECT_EQ(Focused(), m.to) << "after key " << static_cast<int>(m.key);
    }
    // Shift is held over the frame that PressKey runs. The walk ended on StartButton, so going
    // back crosses the wrap in the other direction.
    engine.input().KeyDown(engine::Key::LeftShift);
    PressKey(engine::Key::Tab);
    engine.input().KeyUp(engine::Key::LeftShift);
    EXPECT_EQ(Focused(), "SettingButton") << "Shift+Tab goes back";
}

TEST_F(MenuKeys, EnterOnAHomeButtonClicksOnceAndTheFocusComesBackToItAfterTheDialog) {
    const engine::AudioSource& homeSound =
        *MainBaseUI::instance()->gameObject().GetComponent<engine::AudioSource>();
    // The first Down just shows the focus on StartButton, the second moves to RankingButton, and
    // Left reaches ShopButton.
    PressKey(engine::Key::Down);
    PressKey(engine::Key::Down);
    PressKey(engine::Key::Left);
    ASSERT_EQ(Focused(), "ShopButton");
    const int clicks = homeSound.playCount();
    PressKey(engine::Key::Enter);
    // Exactly one more sound: the press and its release together count as one click.
    EXPECT_EQ(homeSound.playCount(), clicks + 1);
    EXPECT_EQ(homeSound.lastPlayed(), "ui_click");
    EXPECT_TRUE(MainShopPopup::instance()->gameObject().activeSelf());
    WaitForAnimations();
    PressKey(engine::Key::Escape);
    WaitForAnimations();
    ASSERT_EQ(PopupManager::instance()->openPopupCount(), 0);
    // The focus was on ShopButton when the dialog opened and has to return there, not to the
    // default StartButton. The ring stays because the dialog was closed by key as well.
    EXPECT_EQ(Focused(), "ShopButton");
    EXPECT_TRUE(Focus().isRingShown());
}

TEST_F(MenuKeys, KeysWhileADialogOpensOrClosesPressNeitherItNorTheHomeScreen) {
    const engine::AudioSource& homeSound =
        *MainBaseUI::instance()->gameObject().GetComponent<engine::AudioSource>();
    MainExitPopup& exit = *MainExitPopup::instance();
    const engine::AudioSource& dialogSound = *exit.m_OpenSound;
    const int homeClicks = homeSound.playCount();
    PressEscape();
    ASSERT_TRUE(exit.isOpening());
    // Counted after the dialog has begun to open, so its opening sound is included and the
    // difference at the end is clicks alone.
    const int dialogSounds = dialogSound.playCount();
    // Both keys arrive while the dialog is still opening. If either were taken, it would press No,
    // and the dialog would be closing or gone after the wait.
    PressKey(engine::Key::Enter);
    PressKey(engine::Key::Space);
    WaitForAnimations();
    ASSERT_TRUE(exit.gameObject().activeSelf());
    EXPECT_FALSE(exit.isClosing());
    PressKey(engine::Key::Enter);  // No, the default
    ASSERT_TRUE(exit.isClosing());
    // These keys arrive while the dialog is closing. They must not press No or Yes, nor reach the
    // home screen behind, where the counts and the focus on StartButton would give them away.
    PressKey(engine::Key::Enter);
    PressKey(engine::Key::Left);
    PressKey(engine::Key::Enter);
    WaitForAnimations();
    EXPECT_FALSE(exit.gameObject().activeSelf());
    EXPECT_EQ(dialogSound.playCount(), dialogSounds + 1) << "one click, of No";
    EXPECT_EQ(homeSound.playCount(), homeClicks);
    EXPECT_FALSE(device.quitRequested());
    EXPECT_EQ(Focused(), "StartButton");
}

TEST_F(MenuKeys, ATapAndAKeyInOneFrameAnswerOnce) {
    MainExitPopup& exit = *MainExitPopup::instance();
    exit.Open();
    WaitForAnimations();
    const int sounds = exit.m_OpenSound->playCount();
    // The tap and the key aim at different buttons before a single frame runs. The tap comes first
    // and wins: one sound is played and the quit request of Yes goes through, while Enter on No
    // does nothing.
    ASSERT_TRUE(Tap("Yes"));  // the focus is on No
    PressKey(engine::Key::Enter);
    EXPECT_EQ(exit.m_OpenSound->playCount(), sounds + 1);
    EXPECT_TRUE(device.quitRequested());
}

TEST_F(MenuKeys, ADisabledButtonIsSkippedAndAPadsSouthButtonPresses) {
    MainExitPopup& exit = *MainExitPopup::instance();
    exit.Open();
    WaitForAnimations();
    // The first Tab shows the focus on No, and the second moves it to Yes.
    PressKey(engine::Key::Tab);
    PressKey(engine::Key::Tab);
    ASSERT_EQ(Focused(), "Yes");
    auto* yes = exit.m_FrameTransform->FindChild("Yes")->GetComponent<engine::Button>();
    yes->SetInteractable(false);
    // The button is disabled while it has the focus, and one frame is enough for the navigator to
    // leave it.
    Step();
    EXPECT_EQ(Focused(), "No") << "the focus goes back to the default";
    // With Yes disabled there is nowhere else to go, so neither Tab nor the arrow moves the focus
    // away from No.
    PressKey(engine::Key::Tab);
    PressKey(engine::Key::Left);
    EXPECT_EQ(Focused(), "No");
    // The pad's button comes in as the Space key through PadKey, held for one frame as in
    // PressKey. It presses No, so the dialog closes and no quit is requested.
    engine.input().PadKey(engine::Key::Space, true);
    Step();
    engine.input().PadKey(engine::Key::Space, false);
    WaitForAnimations();
    EXPECT_FALSE(exit.gameObject().activeSelf());
    EXPECT_FALSE(device.quitRequested());
}

TEST_F(MenuKeys, WhileACodeIsTypedTheKeysBelongToTheField) {
    MainCouponPopup& coupon = *MainCouponPopup::instance();
    coupon.Open();
    WaitForAnimations();
    // Enter acts at once even though no ring is shown yet, unlike a first Tab, and starts editing
    // the field.
    PressKey(engine::Key::Enter);
    ASSERT_EQ(engine.ui().textInput().focused(), coupon.m_InputField);
    // Outside an edit, Tab would move the focus on and Space would press the focused element. Here
    // both are left to the field, so the focus stays where it is.
    PressKey(engine::Key::Tab);
    PressKey(engine::Key::Space);
    EXPECT_EQ(Focused(), "CouponInput");
    EXPECT_TRUE(coupon.gameObject().activeSelf());
    engine.ui().textInput().OnKey(engine::TextEditKey::Enter);  // the Enter that ends the edit
    // The same Enter reaches the game twice, first as an editing key and then as an ordinary key.
    // The second must not open the field again straight after the edit has ended.
    PressKey(engine::Key::Enter);
    EXPECT_EQ(engine.ui().textInput().focused(), nullptr);
    // With the edit over, Tab moves the focus again and goes to the next element.
    PressKey(engine::Key::Tab);
    EXPECT_EQ(Focused(), "CouponYesButton");
}

}  // namespace
}  // namespace vf::test
