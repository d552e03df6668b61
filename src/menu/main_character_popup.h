#pragma once

#include <vector>

#include "data/data_listener.h"
#include "engine/connection.h"
#include "engine/fwd.h"
#include "engine/ref.h"
#include "engine/template_registry.h"
#include "framework/popup.h"

namespace vf {

class DataManager;
class GachaReveal;
class MainCharacterPopupIcon;

// The character collection: one icon per character (donate characters first, then by rarity), the
// focus frame on the selected one, and the draw, which spends gachaGold on one character not owned
// yet, every such character with the same chance.
class MainCharacterPopup : public Popup, public IDataListener {
public:
    static MainCharacterPopup* instance() { return s_instance.Get(); }

    // Scene settings
    engine::GameObject* m_IconRoot = nullptr;
    engine::GameObject* m_Focus = nullptr;
    engine::Button* m_GachaButton = nullptr;
    engine::Text* m_GachaCostText = nullptr;
    engine::Text* m_TitleText = nullptr;
    engine::Text* m_GachaText = nullptr;
    engine::Prefab m_CharacterIconPrefab;
    engine::AudioSource* m_SoundSource = nullptr;  // the icons' clicks
    GachaReveal* m_Reveal = nullptr;               // shows a drawn character before its detail; optional

    // By character index, not by place on screen.
    std::vector<MainCharacterPopupIcon*> m_CharacterIcon;

    void Init(engine::Camera* uiCamera) override;
    void Open() override;
    void OnCloseButtonClick();
    void OnCharacterIconClick(MainCharacterPopupIcon* clickedIcon);
    void OnGachaButtonClick();
    void UpdateCharacter() override;
    void UpdateTranslation();

    // Donate characters first, then rarity 0, 1, 2 and 3, each group in table order.
    static std::vector<int> DisplayOrder(const DataManager& data);
    // The character at which the n-th character not owned (n from 1) is reached in table order;
    // -1 when there are fewer than n.
    static int NthNotOwned(const DataManager& data, int n);

protected:
    void OnCreate() override;

private:
    void SpawnIcons();
    engine::Connection m_DataConnection;  // the store's calls while this dialog lives
    static inline engine::Ref<MainCharacterPopup> s_instance;
};

}  // namespace vf
