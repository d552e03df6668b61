#pragma once

#include "data/data_manager.h"

namespace engine {
class Engine;
}

namespace vf {

inline constexpr const char* kLogoSceneName = "LogoScene";
inline constexpr const char* kStaticLoadSceneName = "StaticLoadScene";
inline constexpr const char* kMainSceneName = "MainScene";

// What the static scene is made of.
struct StaticSceneSettings {
    DataManagerSettings data;
    int loadingTipCount = 11;  // LoadingTip_0 .. LoadingTip_10 in the translation table
    float fakeLoadTime = 1;
    float loadEndTime = 0.3f;
};

// The first scene: the logo on a plain background and its LogoManager.
void BuildLogoScene(engine::Engine& engine);

// The static scene: the persistent singletons (BaseUtil, DataManager, SceneChanger with its
// loading screen, BGMManager). Each keeps the first instance, so loading it again changes nothing.
void BuildStaticLoadScene(engine::Engine& engine, const StaticSceneSettings& settings);

}  // namespace vf
