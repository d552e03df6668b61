#include <gtest/gtest.h>

#include <string>

#include "data/translation_table.h"
#include "engine/ui/rect_transform.h"
#include "framework/popup_manager.h"
#include "framework/ui_build.h"
#include "game_ui/run_ui_fixture.h"
#include "support/text_fit.h"

namespace {

// The run's HUD, tutorial and dialogs in each language, drawn in the real fonts.
class RunTextsFit : public RunUiFixture {
protected:
    engine::TtfTextRasteriser fonts;

    // The dialog's panel inside its wooden rim (24 px) with some room beside it.
    static engine::UiRect InsideRim(const vf::Popup& popup) {
        constexpr float kRim = 36;
        const engine::UiRect frame = engine::PlacementOf(*popup.m_FrameTransform).ToDesignRect();
        return {frame.x + kRim, frame.y + kRim, frame.width - 2 * kRim, frame.height - 2 * kRim};
    }
    void ExpectDialogTextsFit(vf::Popup* popup, const std::string& what) {
        WaitOpen(popup);
        vf::test::ExpectTextsFit(fonts, popup->gameObject(), what, InsideRim(*popup));
    }
};

struct Language {
    const char* name;
    int id;
};
const Language kLanguages[] = {{"Korean", vf::valLanguageKorean},
                               {"Japanese", vf::valLanguageJapanese},
                               {"English", vf::valLanguageEnglish}};

TEST_F(RunTextsFit, TheTutorialHudAndDialogsTextsFitInEveryLanguage) {
    ASSERT_TRUE(fonts.ok());
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        data->settingLanaguage(language.id);
        data->SetHighScore(99999.9f);  // a best of many digits, on its line across the shaft
        StartRun();
        ui->gameObject().Find("BestDepth/BestLine")->SetActive(true);
        ui->UpdateTranslation();
        ui->m_TutorialRoot->SetActive(true);  // every page at once
        for (engine::Text* page : ui->m_TutorialText) page->gameObject().SetActive(true);
        vf::test::ExpectTextsFit(fonts, ui->gameObject(), "HUD");

        retire()->Open();
        ExpectDialogTextsFit(retire(), "give up");
        retire()->Close();
        offer()->Open();
        ExpectDialogTextsFit(offer(), "continue offer");
        offer()->Close();

        // The results of a run short of that best, with every part shown.
        gm->m_Meter = 5000;
        gm->m_Gold = 999999;
        gm->OpenScorePopup();
        results()->m_WatchButton->SetActive(true);
        ExpectDialogTextsFit(results(), "results");
        // The note over the picture once it is saved, with a path of a usual length.
        engine::Text* note = results()->m_ShareNoteText;
        note->SetText(
            vf::FormatPlaceholder(vf::ui::Translate("GameScorePopup_ShareSavedText"),
                                  "/home/minseo.kim/Pictures/vinefall/screenshot_20261226071936.png"));
        note->SetLanguage(vf::ui::CurrentTextLanguage());
        note->gameObject().parent()->SetActive(true);
        vf::test::ExpectTextsFit(fonts, *note->gameObject().parent(), "share note");
    }
}

}  // namespace
