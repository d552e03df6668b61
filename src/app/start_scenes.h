#pragma once

#include "data/data_manager.h"
#include "engine/fwd.h"
#include "framework/scene_names.h"

namespace vf::platform {
class IAnalyticsService;
class IGameServices;
class IShareSheet;
class IVideoAdService;
}  // namespace vf::platform

namespace vf {

// The outside services the static scene's managers stand for; each may be left out (the manager
// then does nothing, and a share reports failure).
struct StaticSceneServices {
    platform::IGameServices* gameServices = nullptr;
    platform::IVideoAdService* videoAds = nullptr;
    platform::IAnalyticsService* analytics = nullptr;
    platform::IShareSheet* shareSheet = nullptr;
};

// What the static scene is made of.
struct StaticSceneSettings {
    DataManagerSettings data;  // a leaderboard left out here is the PlatformServiceManager
    StaticSceneServices services;
    bool videoAdsEnable = true;
    bool cloudSaveEnable = true;
    std::string cloudSaveFileName = "vinefall_record";
    int loadingTipCount = 11;  // LoadingTip_0 .. LoadingTip_10 in the translation table
    float fakeLoadTime = 1;
    float loadEndTime = 0.3f;
};

// The first scene: the logo on a plain background and its LogoManager.
void BuildLogoScene(engine::Engine& engine);

// The static scene: the persistent singletons (BaseUtil, DataManager, SceneChanger with its
// loading screen, BGMManager, PlatformServiceManager, VideoAdManager with its overlay,
// AnalyticsManager). Each keeps the first instance, so loading it again changes nothing.
void BuildStaticLoadScene(engine::Engine& engine, const StaticSceneSettings& settings);

}  // namespace vf
