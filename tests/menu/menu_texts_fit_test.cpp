/*
 * Builds the menu once and then, for Korean, Japanese and English in turn, measures the home
 * screen and every listed dialog with TrueType fonts to see whether the texts fit. The language is
 * set before anything is opened, so a dialog is measured with the texts it takes at that opening.
 * Show and Hide step frames around each measurement, so that it falls after the opening animation
 * and the dialog is gone before the next one opens. The character detail popup runs last in each
 * language, once for each character skin.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/translation_table.h"
#include "framework/popup.h"
#include "framework/ui_build.h"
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
#include "support/text_fit.h"

namespace vf::test {
namespace {

// The menu's dialogs in each language, drawn in the real fonts.
class MenuTextsFit : public MenuFixture {
protected:
    engine::TtfTextRasteriser fonts;

    // Opens a dialog as the menu would and waits for its animation to end.
    void Show(Popup* popup, const std::function<void()>& open) {
        ASSERT_NE(popup, nullptr);
        open();
        // The limit of 60 frames ends the wait for a popup that stays in its opening state, so the
        // run cannot hang here.
        for (int i = 0; i < 60 && popup->isOpening(); ++i) Step();
    }
    void Hide(Popup* popup) {
        popup->Close();
        // Waits for the object to turn inactive, not just for Close() to return: some rows share
        // one popup, which is opened again straight after this.
        for (int i = 0; i < 60 && popup->gameObject().activeSelf(); ++i) Step();
    }

    void ExpectTextsFit(engine::GameObject& screen, const std::string& what) {
        // The test:: prefix is needed. Inside the class the bare name finds this two-argument
        // member first and hides the function of the namespace.
        test::ExpectTextsFit(fonts, screen, what);
    }
};

// The id goes to DataManager; the name only labels failures. A row added to the table below is run
// through all the dialogs.
struct Language {
    const char* name;
    int id;
};
const Language kLanguages[] = {
    {"Korean", valLanguageKorean}, {"Japanese", valLanguageJapanese}, {"English", valLanguageEnglish}};

TEST_F(MenuTextsFit, EveryDialogsTextsFitInEveryLanguage) {
    ASSERT_TRUE(fonts.ok());
    BuildMenu();
    Step();
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        DataManager::instance()->settingLanaguage(language.id);
        // The home screen is already up when the language changes, so it has to be told to
        // refresh. The dialogs need no such call here, as they are opened afterwards.
        MainBaseUI::instance()->UpdateLanguage();
        ExpectTextsFit(MainBaseUI::instance()->gameObject(), "home");
        struct Dialog {
            const char* name;
            Popup* popup;
            std::function<void()> open;
        };
        // Each row carries its own callback because the Open functions take different arguments.
        // Translate is called inside the callbacks, so it runs after the language switch. The gold
        // row uses a seven-digit amount to get a wide text.
        const std::vector<Dialog> dialogs = {
            {"settings", MainSettingPopup::instance(), [] { MainSettingPopup::instance()->Open(); }},
            {"credits", MainCreditPopup::instance(), [] { MainCreditPopup::instance()->Open(); }},
            {"cloud save question", MainCloudConfirmPopup::instance(),
             [] {
                 MainCloudConfirmPopup::instance()->Open(MainCloudConfirmPopup::CloudStateEnum::Save, "");
             }},
            {"cloud load question", MainCloudConfirmPopup::instance(),
             [] {
                 // Month, day and time all have two digits, so the stamp has its full 19
                 // characters.
                 MainCloudConfirmPopup::instance()->Open(MainCloudConfirmPopup::CloudStateEnum::Load,
                                                         "2026/12/31 23:59:59");
             }},
            {"cloud save failed", MainCloudDonePopup::instance(),
             [] { MainCloudDonePopup::instance()->Open(MainCloudDonePopup::CloudStateEnum::Save, true); }},
            {"cloud load failed", MainCloudDonePopup::instance(),
             [] { MainCloudDonePopup::instance()->Open(MainCloudDonePopup::CloudStateEnum::Load, true); }},
            {"coupon", MainCouponPopup::instance(), [] { MainCouponPopup::instance()->Open(); }},
            {"shop", MainShopPopup::instance(), [] { MainShopPopup::instance()->Open(); }},
            {"gold received", MainShopGoldPopup::instance(),
             [] { MainShopGoldPopup::instance()->Open(9999999); }},
            {"exit", MainExitPopup::instance(), [] { MainExitPopup::instance()->Open(); }},
            {"characters", MainCharacterPopup::instance(), [] { MainCharacterPopup::instance()->Open(); }},
            {"not enough gold", MainMessagePopup::instance(),
             [] { MainMessagePopup::instance()->Open(ui::Translate("MainMessagePopup_GoldNotEnough")); }},
            {"coupon service unreachable", MainMessagePopup::instance(),
             [] { MainMessagePopup::instance()->Open(ui::Translate("MainCouponPopup_FailText")); }},
        };
        for (const Dialog& d : dialogs) {
            Show(d.popup, d.open);
            ExpectTextsFit(d.popup->gameObject(), d.name);
            Hide(d.popup);
        }
        MainSkinSelectPopup* detail = MainSkinSelectPopup::instance();
        for (int i = 0; i < DataManager::instance()->characterSkinCount(); ++i) {
            // Capturing i by reference works because Show calls the callback before it returns.
            // The bound comes from the data, so a new character skin is covered without a change
            // here.
            Show(detail, [&] { detail->Open(MainSkinSelectPopup::SkinKindEnum::Character, i); });
            ExpectTextsFit(detail->gameObject(), "character " + std::to_string(i));
            Hide(detail);
        }
    }
}

}  // namespace
}  // namespace vf::test
