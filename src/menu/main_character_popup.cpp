/*
 * Runs the character collection: one icon per skin, a focus mark on the selected one, and a draw
 * that trades gold for a character not yet owned. Init spawns the icons and then UpdateCharacter
 * sets their states; it runs again after a draw and serves as the data store's listener call. The
 * icons are stored by skin index but created in display order, so a pressed icon's position in the
 * list gives its skin.
 */
#include "menu/main_character_popup.h"

#include "data/data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui_build.h"
#include "framework/ui_sound.h"
#include "menu/dialog_taps.h"
#include "menu/gacha_reveal.h"
#include "menu/main_character_popup_icon.h"
#include "menu/main_message_popup.h"
#include "menu/main_skin_select_popup.h"
#include "services/analytics_manager.h"

namespace vf {

void MainCharacterPopup::OnCreate() {
    if (DataManager* data = DataManager::instance())
        m_DataConnection = data->RegisterListener(DataListenerRole::CharacterDialog, this);
}

void MainCharacterPopup::Init(engine::Camera* uiCamera) {
    Popup::Init(uiCamera);
    s_instance = this;
    SpawnIcons();
    // Has to follow SpawnIcons, because it returns early while the icon list is empty.
    UpdateCharacter();
}

void MainCharacterPopup::Open() {
    Popup::Open();
    UpdateTranslation();
}

void MainCharacterPopup::OnCloseButtonClick() {
    if (AnswersTaps(*this)) Close();
}

std::vector<int> MainCharacterPopup::DisplayOrder(const DataManager& data) {
    std::vector<int> order;
    const int count = data.characterSkinCount();
    order.reserve(static_cast<size_t>(count));
    // Group 0 holds the donate characters and group r + 1 those of rarity r, hence the <=. Within
    // a group the skin index decides: for rarity 1, donate, rarity 0, rarity 1 the order is 1, 2,
    // 0, 3. A rarity outside the range matches no group and gets no icon.
    for (int group = 0; group <= MainCharacterPopupIcon::valCharRareCount; ++group) {
        for (int i = 0; i < count; ++i) {
            const SkinDataStruct skin = data.GetCharacterSkinData(i);
            if ((skin.isDonateCharacter ? 0 : skin.rare + 1) == group) order.push_back(i);
        }
    }
    return order;
}

void MainCharacterPopup::SpawnIcons() {
    const DataManager* data = DataManager::instance();
    if (!data || !m_CharacterIconPrefab || !m_IconRoot) return;
    const bool korean = data->settingLanaguage() == valLanguageKorean;
    // Sized for every skin up front, as the loop fills the slots out of index order. A slot
    // without an icon stays null, which the other methods check for.
    m_CharacterIcon.assign(static_cast<size_t>(data->characterSkinCount()), nullptr);
    for (const int index : DisplayOrder(*data)) {
        engine::GameObject* copy = engine().Instantiate(m_CharacterIconPrefab, m_IconRoot);
        copy->SetLocalPosition({0, 0, 0});
        copy->SetLocalScale({1, 1, 1});
        auto* icon = copy->GetComponent<MainCharacterPopupIcon>();
        m_CharacterIcon[static_cast<size_t>(index)] = icon;
        if (!icon) continue;
        const SkinDataStruct skin = data->GetCharacterSkinData(index);
        // Outside Korean a donate character keeps the template's pictures.
        if (!skin.isDonateCharacter || korean) icon->Init(skin.rare, skin.preview);
        if (icon->m_Button && m_SoundSource)
            icon->m_ButtonClicks += ui::AddClickSound(*icon->m_Button, m_SoundSource);
    }
}

void MainCharacterPopup::UpdateCharacter() {
    const DataManager* data = DataManager::instance();
    if (!data || m_CharacterIcon.empty()) return;
    const int selected = data->GetSelectedCharacterSkinIndex();
    if (m_Focus && selected >= 0 && selected < static_cast<int>(m_CharacterIcon.size()) &&
        m_CharacterIcon[static_cast<size_t>(selected)]) {
        // The mark becomes a child of the icon and so moves with it in the grid. Anchors and
        // position are set afterwards because they are relative to the new parent.
        m_Focus->SetParent(&m_CharacterIcon[static_cast<size_t>(selected)]->gameObject());
        if (auto* rect = m_Focus->GetComponent<engine::RectTransform>())
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        m_Focus->SetLocalPosition({0, 0, 0});
    }
    bool anyNotOwned = false;
    for (size_t i = 0; i < m_CharacterIcon.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool have = data->GetCharacterSkinHave(index);
        anyNotOwned = anyNotOwned || !have;
        if (m_CharacterIcon[i])
            m_CharacterIcon[i]->SetState(have, data->GetCharacterSkinData(index).isDonateCharacter);
    }
    // Disabled once every skin with a slot is owned.
    if (m_GachaButton) m_GachaButton->SetInteractable(anyNotOwned);
}

void MainCharacterPopup::UpdateTranslation() {
    ui::SetTranslated(m_TitleText, "MainCharacterPopup_TitleText");
    ui::SetTranslated(m_GachaText, "MainCharacterPopup_GachaText");
}

void MainCharacterPopup::OnCharacterIconClick(MainCharacterPopupIcon* clickedIcon) {
    if (!AnswersTaps(*this)) return;
    for (size_t i = 0; i < m_CharacterIcon.size(); ++i) {
        if (m_CharacterIcon[i] != clickedIcon) continue;
        if (MainSkinSelectPopup* detail = MainSkinSelectPopup::instance())
            detail->Open(MainSkinSelectPopup::SkinKindEnum::Character, static_cast<int>(i));
        return;
    }
}

// Counts from 1 and skips owned skins: with only skins 1, 2 and 4 not owned, n = 2 gives 2.
// Returns -1 if fewer than n are left.
int MainCharacterPopup::NthNotOwned(const DataManager& data, int n) {
    for (int i = 0; i < data.characterSkinCount(); ++i) {
        if (data.GetCharacterSkinHave(i)) continue;
        if (--n == 0) return i;
    }
    return -1;
}

void MainCharacterPopup::OnGachaButtonClick() {
    DataManager* data = DataManager::instance();
    if (!data || !AnswersTaps(*this)) return;
    int notOwned = 0;
    for (int i = 0; i < data->characterSkinCount(); ++i) notOwned += data->GetCharacterSkinHave(i) ? 0 : 1;
    // With everything owned the button is disabled; should a press get here, it spends nothing.
    if (notOwned == 0) return;
    // Payment comes after the check for something left to draw and before the skin is added, so a
    // refused payment changes nothing in the collection.
    if (!data->UseGold(data->gachaGold())) {
        if (MainMessagePopup* message = MainMessagePopup::instance())
            message->Open(data->GetCurrentTranslation("MainMessagePopup_GoldNotEnough"));
        return;
    }
    // The range excludes its upper end: with 3 not owned it gives 0 to 2, and adding 1 makes the 1
    // to 3 that NthNotOwned expects.
    const int index = NthNotOwned(*data, random().RangeIntExclusive(0, notOwned) + 1);
    data->AddCharacterSkin(index);
    // Unlocks the new icon and disables the draw button if that was the last one.
    UpdateCharacter();
    if (m_Reveal) {
        m_Reveal->Open(index);  // opens the detail when it ends
    } else if (MainSkinSelectPopup* detail = MainSkinSelectPopup::instance()) {
        detail->Open(MainSkinSelectPopup::SkinKindEnum::Character, index);
    }
    if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->CustomEvent("Gacha");
}

}  // namespace vf
