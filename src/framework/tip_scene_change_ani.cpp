/*
 * Picks a random tip and writes it to the loading screen before the base class shows that screen
 * and starts the scene change.
 */
#include "framework/tip_scene_change_ani.h"

#include "data/data_manager.h"
#include "engine/random.h"
#include "engine/ui/text.h"
#include "framework/ui_build.h"

namespace vf {

std::string TipSceneChangeAni::RandomTipKey() {
    const int n = random().RangeIntExclusive(0, m_LoadingTextCount);
    return valTipKeyPrefix + std::to_string(n);
}

bool TipSceneChangeAni::SceneChange(std::string_view nextScene) {
    if (m_TipText && m_LoadingTextCount > 0) {
        const std::string key = RandomTipKey();
        // An assigned manager wins over the singleton; with neither, the raw key is shown as the
        // tip.
        const DataManager* data = m_DataManager ? m_DataManager.Get() : DataManager::instance();
        m_TipText->SetText(data ? data->GetCurrentTranslation(key) : key);
        m_TipText->SetLanguage(ui::CurrentTextLanguage());
    }
    return SceneChangeAnimation::SceneChange(nextScene);
}

}  // namespace vf
