/*
 * Tells the player how much gold was received, in a sentence translated anew at each opening with
 * a count.
 */
#include "menu/main_shop_gold_popup.h"

#include <string>

#include "data/translation_table.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "menu/dialog_taps.h"

namespace vf {

void MainShopGoldPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
}

void MainShopGoldPopup::Open(int goldCount) {
    Popup::Open();
    // Has to come before the text is set, as it fetches the format: "{0} gold" with 450 would give
    // "450 gold".
    UpdateTranslation();
    if (m_Text) {
        m_Text->SetText(FormatPlaceholder(m_GoldGetText, std::to_string(goldCount)));
        m_Text->SetLanguage(ui::CurrentTextLanguage());
    }
}

void MainShopGoldPopup::OnCloseButtonClick() {
    if (AnswersTaps(*this)) Close();
}

void MainShopGoldPopup::UpdateTranslation() {
    m_GoldGetText = ui::Translate("MainShopGoldPopup_GoldGetText");
    ui::SetTranslated(m_YesText, "MainShopGoldPopup_YesText");
}

}  // namespace vf
