/*
 * Fills the home screen from the player data and turns its button presses into dialogs, scene
 * changes and platform calls. OnCreate registers the screen with the data store, Start fills every
 * field once, and later changes arrive as calls to the same update methods. Each of these reads
 * its value afresh from the store, so they can be called in any order and repeated. The dialog and
 * replay buttons first check that no popup is open.
 */
#include "menu/main_base_ui.h"

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "framework/popup_manager.h"
#include "framework/scene_changer.h"
#include "framework/scene_names.h"
#include "framework/sprite_number.h"
#include "framework/ui_build.h"
#include "game/game_scene.h"
#include "game/run_tape.h"
#include "menu/main_character_popup.h"
#include "menu/main_setting_popup.h"
#include "menu/main_shop_popup.h"
#include "platform/device.h"
#include "services/platform_service_manager.h"

namespace vf {

void MainBaseUI::OnCreate() {
    s_instance = this;
    if (DataManager* data = DataManager::instance())
        m_DataConnection = data->RegisterListener(DataListenerRole::HomeScreen, this);
}

void MainBaseUI::Start() {
    // The store reports changes only, so the starting values have to be fetched here.
    UpdateLanguage();
    UpdateGold();
    UpdateHighScore();
    UpdateCharacter();
    UpdateFreeGold();
    // Decided once per start of the screen: the button is hidden when there is no tape or no kept
    // replay.
    if (m_WatchButton) m_WatchButton->SetActive(m_Tape && m_Tape->HasBestReplay());
}

void MainBaseUI::UpdateGold() {
    const DataManager* data = DataManager::instance();
    if (data && m_GoldText) m_GoldText->SetNumber(data->GetGold());
}

void MainBaseUI::UpdateHighScore() {
    const DataManager* data = DataManager::instance();
    if (data && m_HighMeterText) m_HighMeterText->SetNumber(data->GetHighScore());
}

void MainBaseUI::UpdateCharacter() {
    const DataManager* data = DataManager::instance();
    // With no skins there is no record to look up, so the picture stays as it is.
    if (!data || !m_CharacterImage || data->characterSkinCount() == 0) return;
    m_CharacterImage->SetSprite(data->GetCharacterSkinData(data->GetSelectedCharacterSkinIndex()).preview);
}

void MainBaseUI::UpdateFreeGold() {
    const DataManager* data = DataManager::instance();
    if (data && m_FreeGold) m_FreeGold->SetActive(data->isFreeGold());
}

void MainBaseUI::UpdateLanguage() {
    ui::SetTranslated(m_CharacterText, "MainBaseUI_CharacterText");
    ui::SetTranslated(m_ShopText, "MainBaseUI_ShopText");
    ui::SetTranslated(m_RankText, "MainBaseUI_RankText");
    ui::SetTranslated(m_HomeText, "MainBaseUI_HomeText");
    ui::SetTranslated(m_SettingText, "MainBaseUI_SettingText");
    ui::SetTranslated(m_FreeGoldText, "MainBaseUI_FreeGoldText");
    ui::SetTranslated(m_BestText, "MainBaseUI_BestText");
    ui::SetTranslated(m_WatchText, "MainBaseUI_WatchBestText");
}

// A change already in progress turns the request into nothing there.
void MainBaseUI::OnStartButtonClick() {
    if (SceneChanger* changer = SceneChanger::instance()) changer->SceneChange(kGameSceneName);
}

// The home screen's dialogs open only from the bare home screen: a second finger in the same frame
// does not stack a second dialog over the first.
void MainBaseUI::OnCharacterSkinButtonClick() {
    // A missing popup manager counts as no popup open, so the dialog can still open.
    const PopupManager* popups = PopupManager::instance();
    if (popups && popups->isAnyPopupOpened()) return;
    if (MainCharacterPopup* collection = MainCharacterPopup::instance()) collection->Open();
}

void MainBaseUI::OnShopButtonClick() {
    const PopupManager* popups = PopupManager::instance();
    if (popups && popups->isAnyPopupOpened()) return;
    if (MainShopPopup* shop = MainShopPopup::instance()) shop->Open();
}

void MainBaseUI::OnSettingButtonClick() {
    const PopupManager* popups = PopupManager::instance();
    if (popups && popups->isAnyPopupOpened()) return;
    if (MainSettingPopup* settings = MainSettingPopup::instance()) settings->Open();
}

void MainBaseUI::OnRankButtonClick() {
    PlatformServiceManager* platform = PlatformServiceManager::instance();
    if (!platform) return;
    // The board gets the latest high score before it is shown; signed out, this starts sign-in.
    if (const DataManager* data = DataManager::instance())
        platform->SetLeaderBoardScore(m_LeaderBoardID,
                                      DataManager::GetLeaderBoardScore(data->GetHighScore()));
    // Also runs without a data store; the board then opens with no score sent first.
    platform->OpenLeaderBoard(m_LeaderBoardID);
}

// Like the start button, from the bare home screen only: the run that follows plays the best replay.
void MainBaseUI::OnWatchBestRunButtonClick() {
    const PopupManager* popups = PopupManager::instance();
    if (popups && popups->isAnyPopupOpened()) return;
    SceneChanger* changer = SceneChanger::instance();
    // PlayBestReplay comes last in the test, so the replay is not requested unless a scene changer
    // exists to start the run. If it returns false, the player stays on the home screen.
    if (!m_Tape || !changer || !m_Tape->PlayBestReplay()) return;
    changer->SceneChange(kGameSceneName);
}

void MainBaseUI::OnFacebookButtonClick() {
    // Without a device or a configured page the press does nothing.
    if (m_Device && !m_SocialPageUrl.empty()) m_Device->OpenUrl(m_SocialPageUrl);
}

}  // namespace vf
