// The character collection, the draw, the reveal and the detail dialog, driven by taps on their
// buttons as a player would press them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/popup_manager.h"
#include "framework/sprite_number.h"
#include "menu/gacha_reveal.h"
#include "menu/main_base_ui.h"
#include "menu/main_character_popup.h"
#include "menu/main_character_popup_icon.h"
#include "menu/main_message_popup.h"
#include "menu/main_shop_popup.h"
#include "menu/main_skin_select_popup.h"
#include "menu/menu_fixture.h"

namespace vf::test {
namespace {

constexpr int kDonateIndex = 8;  // the shipped table's donate character
// Menu writes this price into the data, so the cases can state their gold relative to it.
constexpr int kPrice = 1000;

// The accessors look up the singletons on every call, so they follow a menu that was rebuilt
// within a test. They dereference the result, so the menu must have been built first.
class CharacterDialogsTest : public MenuFixture {
protected:
    MainCharacterPopup& Collection() const { return *MainCharacterPopup::instance(); }
    MainSkinSelectPopup& Detail() const { return *MainSkinSelectPopup::instance(); }
    DataManager& Data() const { return *DataManager::instance(); }
    engine::AudioSource& UiSound() const { return *Collection().m_SoundSource; }
    void WaitForAnimations() { StepFrames(20); }
    // Ends the scene and starts the next case on a new preferences file.
    void FreshInstall() {
        // The order matters: the engine goes down while the preferences still exist, and the file
        // is deleted once the object over it is gone. Clearing the analytics as well lets
        // CountEvents start from zero in each case.
        engine.Shutdown();
        prefs.reset();
        std::filesystem::remove(prefsPath);
        OpenPrefs();
        analytics = {};
    }

    // The menu with `gold`, the draw at its shipped price and `owned` ('y' or 'n' per character).
    void Menu(int gold, const std::string& owned = "ynnnnnnnn") {
        BuildMenu();
        // The first frame runs before the data is touched, and another one after the changes, so
        // that a test looks at a menu which has had a frame with the new values.
        Step();
        Data().m_GachaGold = kPrice;
        // Gold and characters are added to what the preferences already hold. An 'n' takes nothing
        // away, so a test that needs an exact state in a loop calls FreshInstall first.
        Data().AddGold(gold);
        for (size_t i = 0; i < owned.size(); ++i) {
            if (owned[i] == 'y') Data().AddCharacterSkin(static_cast<int>(i));
        }
        Step();
    }
    void OpenCollection() {
        ASSERT_TRUE(Tap("CharacterButton"));
        WaitForAnimations();
        ASSERT_TRUE(Collection().gameObject().activeSelf());
    }
    // Draws and waits until the reveal has handed over to the detail dialog.
    void DrawAndReveal() {
        // Also used when the gold is short. The same number of frames then passes, and the caller
        // finds the message dialog in place of the detail.
        ASSERT_TRUE(Tap("GachaButton"));
        StepFrames(90);  // 1.5 s
        WaitForAnimations();
    }
    // The home screen's gold as its digit sprites show it.
    std::string HomeGold() const {
        // The digit pieces are stored lowest digit first, so they are read from the last used one
        // down. For 120 the pieces end in 0, 2 and 1, and the loop puts together "120". With no
        // digit in use the result is "0".
        std::string digits;
        const SpriteNumber& gold = *MainBaseUI::instance()->m_GoldText;
        for (int i = gold.m_FontLength - 1; i >= 0; --i)
            digits += gold.m_NumberPiece[static_cast<size_t>(i)]->spriteName().back();
        return digits.empty() ? "0" : digits;
    }
    int OwnedCount() const {
        int n = 0;
        for (int i = 0; i < Data().characterSkinCount(); ++i) n += Data().GetCharacterSkinHave(i) ? 1 : 0;
        return n;
    }
    int CountEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics.events()) n += e.name == name ? 1 : 0;
        return n;
    }
    engine::Vec2 IconCentre(int index) const {
        return Collection()
            .m_CharacterIcon[static_cast<size_t>(index)]
            ->gameObject()
            .GetComponent<engine::RectTransform>()
            ->rect()
            .center();
    }
    // A tap on the icon of character `index`; false when nothing answers there.
    bool TapIcon(int index) {
        // The press and the release are fed at the same point within one frame. A true result says
        // that something was hit there, not that the icon accepted the tap, so callers go on to
        // check the dialog.
        const engine::Vec2 at = IconCentre(index);
        if (!engine.ui().pointers().HitTest(at)) return false;
        engine.ui().pointers().Feed(engine::PointerEvent::Down(engine::kMousePointerId, at));
        engine.ui().pointers().Feed(engine::PointerEvent::Up(engine::kMousePointerId, at));
        WaitForAnimations();
        return true;
    }
    // Both faces are checked, because a detail that shows the two at once would be as wrong as one
    // that shows neither.
    bool ShowsUseFace() const { return Detail().m_Use->activeSelf() && !Detail().m_Donate->activeSelf(); }
};

TEST_F(CharacterDialogsTest, IconsComeDonateFirstThenByRarityWithTheFocusOnTheSelectedOne) {
    Menu(0);
    // The donate character has the last index, 8, and comes first in the display. The other eight
    // keep their table order here.
    const std::vector<int> order = MainCharacterPopup::DisplayOrder(Data());
    EXPECT_EQ(order, (std::vector<int>{kDonateIndex, 0, 1, 2, 3, 4, 5, 6, 7}));
    // DisplayOrder gives only indices. The children of the icon root show that the objects on
    // screen were really put in that order, while m_CharacterIcon stays indexed by character.
    const auto& icons = Collection().m_IconRoot->children();
    ASSERT_EQ(icons.size(), order.size());
    for (size_t place = 0; place < order.size(); ++place)
        EXPECT_EQ(icons[place]->GetComponent<MainCharacterPopupIcon>(),
                  Collection().m_CharacterIcon[order[place]]);
    EXPECT_EQ(Collection().m_Focus->parent(), &Collection().m_CharacterIcon[0]->gameObject());

    // Owned: bright and clickable; the donate character: bright, clickable and locked; the rest
    // dimmed, locked and not clickable.
    const MainCharacterPopupIcon& monkey = *Collection().m_CharacterIcon[0];
    // A donate icon must stay clickable while locked, since its detail dialog is the way to get
    // the character. The robot can come only from a draw, so its icon does not answer and is
    // dimmed to 0.3.
    const MainCharacterPopupIcon& donate = *Collection().m_CharacterIcon[kDonateIndex];
    const MainCharacterPopupIcon& robot = *Collection().m_CharacterIcon[6];
    EXPECT_TRUE(monkey.m_Button->interactable());
    EXPECT_FALSE(monkey.m_Lock->activeSelf());
    EXPECT_TRUE(donate.m_Button->interactable());
    EXPECT_TRUE(donate.m_Lock->activeSelf());
    EXPECT_FLOAT_EQ(donate.m_IconImage->color().a, 1);
    EXPECT_FALSE(robot.m_Button->interactable());
    EXPECT_TRUE(robot.m_Lock->activeSelf());
    EXPECT_FLOAT_EQ(robot.m_IconImage->color().a, 0.3f);
    EXPECT_FLOAT_EQ(robot.m_FrameImage->color().a, 0.3f);
    EXPECT_EQ(robot.m_FrameImage->sprite(), "rarity_frame_3");
    EXPECT_EQ(robot.m_IconImage->sprite(), "robot_preview");
}

TEST_F(CharacterDialogsTest, OutsideKoreanADonateIconKeepsTheTemplatePicturesButStaysClickableAndLocked) {
    struct Case {
        const char* language;
        int id;
        const char* frame;
        const char* picture;
    };
    const Case cases[] = {
        {"English", valLanguageEnglish, "rarity_frame_0", "character_unknown"},
        {"Japanese", valLanguageJapanese, "rarity_frame_0", "character_unknown"},
        {"Korean", valLanguageKorean, "rarity_frame_3", "goldmonkey_preview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language has to be in the preferences before the menu is built, so the engine is
        // shut down and the value written first. FreshInstall is not needed: each case overwrites
        // the language, and no gold or new character is added in between.
        engine.Shutdown();
        OpenPrefs().SetInt(DataManager::valDNSettingLanguage, c.id);
        Menu(0);
        const MainCharacterPopupIcon& donate = *Collection().m_CharacterIcon[kDonateIndex];
        EXPECT_EQ(donate.m_FrameImage->sprite(), c.frame);
        EXPECT_EQ(donate.m_IconImage->sprite(), c.picture);
        EXPECT_TRUE(donate.m_Button->interactable());
        EXPECT_TRUE(donate.m_Lock->activeSelf());
    }
}

TEST_F(CharacterDialogsTest, TheDrawSpendsItsPriceOnACharacterNotOwnedOrSaysThereIsNotEnoughGold) {
    struct Case {
        const char* what;
        int gold;
        int goldAfter;
        int drawn;  // characters granted
    };
    const Case cases[] = {
        {"gold exactly the price", kPrice, 0, 1},
        {"more than the price", kPrice + 1, 1, 1},
        {"one short", kPrice - 1, kPrice - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshInstall();
        Menu(c.gold);
        OpenCollection();
        DrawAndReveal();
        // With 1001 gold the draw leaves 1. With 999 it is refused and all 999 stay.
        EXPECT_EQ(Data().GetGold(), c.goldAfter);
        EXPECT_EQ(HomeGold(), std::to_string(c.goldAfter)) << "the home screen follows under the dialogs";
        // The 1 is character 0, which Menu grants in each case.
        EXPECT_EQ(OwnedCount(), 1 + c.drawn);
        EXPECT_EQ(CountEvents("Gacha"), c.drawn);
        if (c.drawn) {
            ASSERT_TRUE(Detail().gameObject().activeSelf());
            EXPECT_TRUE(Data().GetCharacterSkinHave(Detail().skinIndex));
            // Character 0 was owned before the draw, so getting it would mean the player paid for
            // nothing new.
            EXPECT_NE(Detail().skinIndex, 0);
            EXPECT_TRUE(ShowsUseFace());
        } else {
            ASSERT_TRUE(MainMessagePopup::instance()->gameObject().activeSelf());
            EXPECT_EQ(MainMessagePopup::instance()->m_Text->text(), "Not enough gold.");
            EXPECT_EQ(MainMessagePopup::instance()->m_YesText->text(),
                      Data().GetCurrentTranslation("MainExitPopup_YesText"));
            EXPECT_FALSE(Detail().gameObject().activeSelf());
        }
    }
}

TEST_F(CharacterDialogsTest, WithOneCharacterLeftEveryDrawGrantsItAndThenTheButtonIsDisabled) {
    // With character 5 the one candidate left, the seed must make no difference. Several seeds are
    // tried so that a draw which could land on an owned character does not pass by luck.
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        FreshInstall();
        engine.random().Seed(seed);
        Menu(kPrice, "yyyyynyyy");
        OpenCollection();
        EXPECT_TRUE(Collection().m_GachaButton->interactable());
        DrawAndReveal();
        EXPECT_EQ(Detail().skinIndex, 5);
        EXPECT_TRUE(Data().GetCharacterSkinHave(5));
        // Nothing is left to draw now, so the button has to go dead although the reveal itself
        // went through as usual.
        EXPECT_FALSE(Collection().m_GachaButton->interactable());
    }
}

// The n-th character not owned, in table order, is the one drawn for the random value n.
TEST_F(CharacterDialogsTest, TheRandomValuePicksTheNthCharacterNotOwnedInTableOrder) {
    // A table of ten made for this test keeps the expected indices independent of the shipped
    // characters. The rarities run 0, 1, 2, 3, 0 and so on, so table order is not rarity order as
    // well.
    std::string rows = "[\n";
    for (int i = 0; i < 10; ++i) {
        rows += std::string(i ? ",\n" : "") + "{\"path\": \"Characters/Monkey/\", \"id\": \"Char_" +
                std::to_string(i) + "\", \"rare\": " + std::to_string(i % 4) +
                ", \"cost\": 0, \"preview\": \"monkey_preview\"}";
    }
    std::filesystem::create_directories(folder.File("assets/data"));
    WriteTextFile(folder.File("assets/data/characters.json"), rows + "\n]\n");
    // The test's folder replaces the whole asset folder, so the translations are copied in beside
    // the new table. All of this must be in place before Menu loads the data.
    std::filesystem::copy_file(std::string(VF_SOURCE_ASSETS) + "/data/translations.tsv",
                               folder.File("assets/data/translations.tsv"));
    assetFolder = folder.File("assets");
    Menu(0, "yynyynyyyn");  // not owned: 2, 5 and 9
    struct Case {
        int n;
        int index;
    };
    // n counts from 1. With 2, 5 and 9 not owned, n = 2 passes over 2 and gives 5, and n = 4 runs
    // past the end and gives -1.
    for (const Case c : {Case{1, 2}, Case{2, 5}, Case{3, 9}, Case{4, -1}})
        EXPECT_EQ(MainCharacterPopup::NthNotOwned(Data(), c.n), c.index) << "n = " << c.n;
    Data().AddCharacterSkin(2);
    Data().AddCharacterSkin(5);
    // Once 2 and 5 are owned the count skips them, so the same n = 1 now gives 9 instead of 2.
    EXPECT_EQ(MainCharacterPopup::NthNotOwned(Data(), 1), 9);
}

TEST_F(CharacterDialogsTest, ADonateCharacterIsGrantedOnceThroughItsPageAndTheDetailStaysOpenToUseIt) {
    Menu(0);
    OpenCollection();
    ASSERT_TRUE(TapIcon(kDonateIndex));
    WaitForAnimations();
    ASSERT_TRUE(Detail().gameObject().activeSelf());
    EXPECT_EQ(Detail().skinIndex, kDonateIndex);
    EXPECT_TRUE(Detail().m_Donate->activeSelf());
    EXPECT_FALSE(Detail().m_Use->activeSelf());
    EXPECT_TRUE(Detail().m_CharacterIcon->m_Lock->activeSelf());

    // Two fingers on the donate face in one frame: one grant, one event, and no "use".
    ASSERT_TRUE(Tap("SkinActionButton", 1));
    // The first tap grants the character, which turns this same button into "use". The second tap
    // must not reach that new face in the same frame.
    ASSERT_TRUE(Tap("SkinActionButton", 2));
    WaitForAnimations();
    EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://www.facebook.com/vinefallgame"}));
    EXPECT_TRUE(Data().GetCharacterSkinHave(kDonateIndex));
    // A fatal check, because the next line takes the last event and the list must not be empty
    // there.
    ASSERT_EQ(CountEvents("DonateCharacter"), 1);
    EXPECT_EQ(analytics.events().back().data.at("id"),
              platform::AnalyticsValue(std::string("Char_GoldenMonkey")));
    EXPECT_TRUE(Detail().gameObject().activeSelf());
    EXPECT_TRUE(ShowsUseFace());
    EXPECT_FALSE(Detail().m_CharacterIcon->m_Lock->activeSelf());
    // Still the first character: the second finger has selected nothing.
    EXPECT_EQ(Data().GetSelectedCharacterSkinIndex(), 0);
    EXPECT_FALSE(Collection().m_CharacterIcon[kDonateIndex]->m_Lock->activeSelf());
}

TEST_F(CharacterDialogsTest, UsingACharacterMovesTheFocusAndChangesTheHomePicture) {
    Menu(0, "yyynnnnnn");
    OpenCollection();
    ASSERT_TRUE(TapIcon(2));
    WaitForAnimations();
    ASSERT_TRUE(Tap("SkinActionButton"));
    // The change is looked for in three places, the stored selection, the focus frame in the
    // collection and the picture on the home screen, since using a character has to update them
    // together.
    WaitForAnimations();
    EXPECT_FALSE(Detail().gameObject().activeSelf());
    EXPECT_EQ(Data().GetSelectedCharacterSkinIndex(), 2);
    EXPECT_EQ(Collection().m_Focus->parent(), &Collection().m_CharacterIcon[2]->gameObject());
    EXPECT_EQ(MainBaseUI::instance()->m_CharacterImage->sprite(), "sloth_preview");
    EXPECT_TRUE(Collection().gameObject().activeSelf()) << "the collection stays open under it";
}

TEST_F(CharacterDialogsTest, TheRevealEndsInTheDetailWithinOneAndAHalfSecondsOrAtOnceWhenSkipped) {
    struct Case {
        const char* how;
        int skip;  // 0: wait; 1: tap; 2: Space (the pad's south button); 3: Enter; 4: Escape
    };
    const Case cases[] = {{"waiting", 0}, {"a tap", 1}, {"Space", 2}, {"Enter", 3}, {"Escape", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FreshInstall();
        Menu(kPrice);
        OpenCollection();
        // The count is taken before the draw, so the later comparison shows that the detail's
        // opening added a sound of its own on the shared source. The reveal plays through a
        // separate source.
        const int rollsBefore = UiSound().playCount();
        ASSERT_TRUE(Tap("GachaButton"));
        Step();
        GachaReveal& reveal = *MainCharacterPopup::instance()->m_Reveal;
        ASSERT_TRUE(reveal.gameObject().activeSelf());
        EXPECT_EQ(reveal.m_RollSource->lastPlayed(), GachaReveal::valRollSound);
        EXPECT_EQ(Data().GetGold(), 0) << "the gold is spent before the reveal";
        EXPECT_EQ(CountEvents("Gacha"), 1);
        // Counts the frame stepped above, so the limits below are measured from the tap on the
        // draw button.
        int frames = 1;
        if (c.skip == 1) {
            EXPECT_TRUE(Tap("RevealSkipButton"));
        }
        if (c.skip == 2) PressKey(engine::Key::Space);
        if (c.skip == 3) PressKey(engine::Key::Enter);
        if (c.skip == 4) PressKey(engine::Key::Escape);
        // The bound of 200 ends the loop if the reveal does not hand over. Without a skip 60 to 90
        // frames may pass, 1 to 1.5 s at 60 frames a second. After a skip the loop may step once
        // more at most.
        for (; !Detail().gameObject().activeSelf() && frames < 200; ++frames) Step();
        if (c.skip == 0) {
            EXPECT_LE(frames, 90) << "1.5 s";
            EXPECT_GE(frames, 60) << "long enough to be seen";
        } else {
            EXPECT_LE(frames, 2);
        }
        EXPECT_FALSE(reveal.gameObject().activeSelf());
        EXPECT_FALSE(reveal.m_RollSource->isPlaying());
        EXPECT_EQ(reveal.m_RollSource->lastPlayed(), GachaReveal::valBurstSound);
        // Skipping shortens the wait but not the sequence: the burst follows the roll in every
        // case, so the count is 2 whichever way the reveal ended.
        EXPECT_EQ(reveal.m_RollSource->playCount(), 2) << "the roll, then the burst";
        EXPECT_EQ(UiSound().lastPlayed(), "ui_popup") << "the detail's opening";
        EXPECT_GT(UiSound().playCount(), rollsBefore);
        WaitForAnimations();
        EXPECT_TRUE(ShowsUseFace());
        EXPECT_EQ(OwnedCount(), 2);
        EXPECT_TRUE(Collection().gameObject().activeSelf());
    }
}

// Taps that land while a dialog scales in or out, or two fingers in one frame, answer at most once.
TEST_F(CharacterDialogsTest, TapsDuringTheAnimationsAndTwoFingersInOneFrameAnswerAtMostOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;  // all in one frame
        int frameOfTaps;                // after the collection's opening tap: 1 is mid-opening
        bool closeFirst;                // the close button pressed a frame before the taps
        int goldSpent;
        bool collectionOpen;
    };
    const Case cases[] = {
        {"draw while opening", {"GachaButton"}, 1, false, 0, true},
        {"close while opening", {"CharacterCloseButton"}, 1, false, 0, true},
        {"draw while closing", {"GachaButton"}, 20, true, 0, false},
        {"two fingers on the draw", {"GachaButton", "GachaButton"}, 20, false, kPrice, true},
        {"draw and close together", {"GachaButton", "CharacterCloseButton"}, 20, false, kPrice, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshInstall();
        // Gold for three draws, so a second draw in the same frame would go through if the dialog
        // did not hold it back, and would show up as 2000 spent.
        Menu(3 * kPrice);
        ASSERT_TRUE(Tap("CharacterButton"));
        StepFrames(c.frameOfTaps);
        if (c.closeFirst) {
            ASSERT_TRUE(Tap("CharacterCloseButton"));
            Step();
            // Makes sure the taps really land during the closing animation. Without this check the
            // case could pass on a dialog that had already gone.
            ASSERT_TRUE(Collection().isClosing());
        }
        int64_t finger = 1;
        // Tap must report a hit in each case, so the button was there to be pressed. That the
        // press has no effect is shown by the gold and the dialog state afterwards.
        for (const std::string& name : c.taps) EXPECT_TRUE(Tap(name, finger++)) << name;
        // Long enough for a whole reveal of up to 90 frames and the animations around it, so an
        // unwanted draw would have finished by the checks.
        StepFrames(150);
        EXPECT_EQ(Data().GetGold(), 3 * kPrice - c.goldSpent);
        // One character per price paid: 1000 spent gives 1 + 1 owned, nothing spent leaves the
        // first one alone.
        EXPECT_EQ(OwnedCount(), 1 + c.goldSpent / kPrice);
        EXPECT_EQ(Collection().gameObject().activeSelf(), c.collectionOpen);
    }
}

TEST_F(CharacterDialogsTest, TwoFingersOnTwoIconsOpenTheFirstOnesDetail) {
    Menu(0, "yyynnnnnn");
    OpenCollection();
    auto centre = [&](int index) { return IconCentre(index); };
    // Both fingers are down before either is lifted, and the detail follows the first release. The
    // count of two open dialogs is the collection and one detail.
    engine.ui().pointers().Feed(engine::PointerEvent::Down(1, centre(1)));
    engine.ui().pointers().Feed(engine::PointerEvent::Down(2, centre(2)));
    engine.ui().pointers().Feed(engine::PointerEvent::Up(1, centre(1)));
    engine.ui().pointers().Feed(engine::PointerEvent::Up(2, centre(2)));
    WaitForAnimations();
    ASSERT_TRUE(Detail().gameObject().activeSelf());
    EXPECT_EQ(Detail().skinIndex, 1);
    EXPECT_EQ(PopupManager::instance()->openPopupCount(), 2);
}

TEST_F(CharacterDialogsTest, TheHomeButtonsOpenOneDialogAtATimeWithTheirSounds) {
    Menu(0);
    ASSERT_TRUE(Tap("CharacterButton", 1));
    // The second tap falls in the same frame as the first, before the collection has covered the
    // home screen by its animation.
    ASSERT_TRUE(Tap("ShopButton", 2));
    WaitForAnimations();
    EXPECT_TRUE(Collection().gameObject().activeSelf());
    EXPECT_FALSE(MainShopPopup::instance()->gameObject().activeSelf());
    EXPECT_EQ(UiSound().lastPlayed(), "ui_popup");

    const int before = UiSound().playCount();
    ASSERT_TRUE(Tap("CharacterCloseButton"));
    EXPECT_EQ(UiSound().lastPlayed(), "ui_click");
    EXPECT_EQ(UiSound().playCount(), before + 1);
    WaitForAnimations();
    EXPECT_FALSE(Collection().gameObject().activeSelf());

    Data().settingSE(false);
    ASSERT_TRUE(Tap("ShopButton"));
    WaitForAnimations();
    EXPECT_TRUE(MainShopPopup::instance()->gameObject().activeSelf());
    // The count still includes the click of the close button and nothing more, so the shop opened
    // without adding a sound.
    EXPECT_EQ(UiSound().playCount(), before + 1) << "sound effects off: silent";
}

}  // namespace
}  // namespace vf::test
