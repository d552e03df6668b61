/*
 * Shows one character in detail and lets the player select it or obtain it by donating. Open picks
 * the character and fills the dialog, while UpdateData and UpdateIcon derive the button's face and
 * the icon's state from ownership. OnButtonClick then acts on the face that is active. A donation
 * refreshes both and leaves the dialog open, whereas selecting closes it.
 */
#include "menu/main_skin_select_popup.h"

#include <string>

#include "data/data_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"
#include "menu/dialog_taps.h"
#include "menu/main_character_popup_icon.h"
#include "platform/device.h"
#include "services/analytics_manager.h"

namespace vf {

void MainSkinSelectPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
    // Without a prefab or a root the dialog works with no icon, which is why m_CharacterIcon is
    // tested before each use.
    if (!m_CharacterIconPrefab || !m_CharacterIconRoot) return;
    engine::GameObject* copy = engine().Instantiate(m_CharacterIconPrefab, m_CharacterIconRoot);
    copy->SetLocalPosition({0, 0, 0});
    copy->SetLocalScale({1, 1, 1});
    m_CharacterIcon = copy->GetComponent<MainCharacterPopupIcon>();
}

void MainSkinSelectPopup::Open(SkinKindEnum kind, int index) {
    const DataManager* data = DataManager::instance();
    // Refused while the dialog is shown, so a second tap cannot swap the character under the
    // button. The index must lie in range: with 5 skins, 0 to 4.
    if (gameObject().activeSelf() || !data || index < 0 || index >= data->characterSkinCount()) return;
    skinKind = kind;
    skinIndex = index;
    if (kind == SkinKindEnum::Character) {
        // A local copy that has to live through the loop below, which keeps pointers to its name
        // and explanation.
        const SkinDataStruct skin = data->GetCharacterSkinData(index);
        if (m_CharacterIcon) {
            m_CharacterIcon->Init(skin.rare, skin.preview);
            // Provisional: UpdateIcon below replaces the first value with the real ownership.
            m_CharacterIcon->SetState(true, true);
        }
        const engine::TextLanguage language = ui::CurrentTextLanguage();
        for (auto [text, value] :
             {std::pair{m_NameText, &skin.name}, std::pair{m_ExplainText, &skin.explain}}) {
            if (!text) continue;
            text->SetText(data->GetCurrentTranslation(*value));
            text->SetLanguage(language);
        }
        UpdateData();
        if (m_CostText) m_CostText->SetText(std::to_string(skin.cost));
        UpdateIcon();
    }
    Popup::Open();
    UpdateTranslation();
}

void MainSkinSelectPopup::UpdateData() {
    const DataManager* data = DataManager::instance();
    if (!data || skinKind != SkinKindEnum::Character) return;
    // One face results from each case: owned gives use, not owned gives donate for a donation
    // character and buy for the others.
    const bool have = data->GetCharacterSkinHave(skinIndex);
    const bool donate = data->GetCharacterSkinData(skinIndex).isDonateCharacter;
    if (m_Use) m_Use->SetActive(have);
    if (m_Buy) m_Buy->SetActive(!have && !donate);
    if (m_Donate) m_Donate->SetActive(!have && donate);
}

void MainSkinSelectPopup::UpdateIcon() {
    const DataManager* data = DataManager::instance();
    if (!data || !m_CharacterIcon || skinKind != SkinKindEnum::Character) return;
    m_CharacterIcon->SetState(data->GetCharacterSkinHave(skinIndex), true);
}

void MainSkinSelectPopup::OnButtonClick() {
    DataManager* data = DataManager::instance();
    // One answer per frame: a second finger on the donate face must not also press the use face
    // that the first one just brought up.
    if (!data || !AnswersTaps(*this) || m_LastActionFrame == time().frameCount) return;
    if (skinKind != SkinKindEnum::Character) return;
    // Noted only after the checks, so a refused tap does not use up the frame. The initial -1
    // equals no frame number.
    m_LastActionFrame = time().frameCount;
    if (m_Use && m_Use->activeSelf()) {
        data->UseCharacterSkin(skinIndex);
        Close();
    } else if (m_Donate && m_Donate->activeSelf()) {
        const SkinDataStruct skin = data->GetCharacterSkinData(skinIndex);
        if (m_Device && !skin.donateLink.empty()) m_Device->OpenUrl(skin.donateLink);
        // Granted without waiting for the page and also when there is no link. It precedes the two
        // updates because they read ownership again, and UpdateData then swaps donate for use.
        data->AddCharacterSkin(skinIndex);
        UpdateIcon();
        UpdateData();
        if (AnalyticsManager* analytics = AnalyticsManager::instance())
            analytics->CustomEvent("DonateCharacter", {{"id", skin.id}});
    }
}

void MainSkinSelectPopup::OnCloseButtonClick() {
    if (AnswersTaps(*this)) Close();
}

void MainSkinSelectPopup::UpdateTranslation() {
    ui::SetTranslated(m_BuyText, "MainSkinSelectPopup_BuyText");
    ui::SetTranslated(m_UseText, "MainSkinSelectPopup_UseText");
    ui::SetTranslated(m_DonateText, "MainSkinSelectPopup_DonateText");
}

}  // namespace vf
