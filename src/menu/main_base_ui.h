#pragma once

#include <string>

#include "data/data_listener.h"
#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/ref.h"

namespace vf::platform {
class IDevice;
}

namespace vf {

class RunTape;

class SpriteNumber;

// The menu's home screen: gold, high score, the selected character's picture, the free-gold
// badge and the menu buttons. Every number comes from the player data store when it is shown;
// the store tells this screen of changes while it is registered as the home-screen listener.
class MainBaseUI : public engine::Behaviour, public IDataListener {
public:
    static MainBaseUI* instance() { return s_instance.Get(); }

    // Scene settings
    SpriteNumber* m_GoldText = nullptr;
    SpriteNumber* m_HighMeterText = nullptr;
    engine::Image* m_CharacterImage = nullptr;
    engine::GameObject* m_FreeGold = nullptr;
    engine::Text* m_CharacterText = nullptr;
    engine::Text* m_ShopText = nullptr;
    engine::Text* m_RankText = nullptr;
    engine::Text* m_HomeText = nullptr;
    engine::Text* m_SettingText = nullptr;
    engine::Text* m_FreeGoldText = nullptr;
    engine::Text* m_BestText = nullptr;  // labels the high score, so it does not read as a live meter
    std::string m_LeaderBoardID;
    std::string m_SocialPageUrl;
    platform::IDevice* m_Device = nullptr;
    RunTape* m_Tape = nullptr;                    // plays the best run's replay
    engine::GameObject* m_WatchButton = nullptr;  // shown when a best run's replay is kept
    engine::Text* m_WatchText = nullptr;
    // The menu buttons' listeners; they end with the screen.
    engine::Connections m_ButtonClicks;

    void UpdateGold() override;
    void UpdateHighScore() override;
    void UpdateCharacter() override;
    void UpdateFreeGold() override;
    void UpdateLanguage();

    void OnCharacterSkinButtonClick();
    void OnStartButtonClick();
    void OnShopButtonClick();
    void OnRankButtonClick();
    // Plays the best run's replay in the game scene.
    void OnWatchBestRunButtonClick();
    void OnFacebookButtonClick();
    void OnSettingButtonClick();

protected:
    void OnCreate() override;
    void Start() override;

private:
    static inline engine::Ref<MainBaseUI> s_instance;
    engine::Connection m_DataConnection;
};

}  // namespace vf
