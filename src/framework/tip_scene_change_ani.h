#pragma once

#include <string>
#include <string_view>

#include "engine/fwd.h"
#include "engine/ref.h"
#include "framework/scene_change_animation.h"

namespace vf {

class DataManager;

// The loading screen with a random tip: "LoadingTip_" followed by 0 .. m_LoadingTextCount - 1.
class TipSceneChangeAni : public SceneChangeAnimation {
public:
    static constexpr const char* valTipKeyPrefix = "LoadingTip_";

    // Scene settings
    engine::Ref<DataManager> m_DataManager;
    int m_LoadingTextCount = 0;
    engine::Text* m_TipText = nullptr;

    // Sets a new random tip, then starts the change; the tip is replaced even when the change is
    // refused because another one is in progress.
    bool SceneChange(std::string_view nextScene) override;

    // The key of a random tip.
    std::string RandomTipKey();
};

}  // namespace vf
