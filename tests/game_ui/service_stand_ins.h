#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "services/analytics_manager.h"
#include "services/platform_service_manager.h"
#include "services/video_ad_manager.h"

namespace vf::test {

// The ad, analytics and game-services managers of the static scene, with their outside services
// scripted by the test. The only place the tests touch how those services are faked.
struct ServiceStandIns {
    VideoAdManager* ads = nullptr;
    AnalyticsManager* analytics = nullptr;
    PlatformServiceManager* platform = nullptr;

    void Create(engine::Engine& e) {
        engine::Engine::Construction construction(e);
        engine::GameObject* root = e.CreateObject("StaticServices");
        ads = root->AddComponent<VideoAdManager>();
        analytics = root->AddComponent<AnalyticsManager>();
        platform = root->AddComponent<PlatformServiceManager>();
        e.DontDestroyOnLoad(root);
    }

    void SetReady(std::string_view placement, bool ready) { ads->SetPlacementReady(placement, ready); }
    void SetBothReady(bool ready) {
        SetReady(VideoAdManager::valVideoID, ready);
        SetReady(VideoAdManager::valRewardedVideoID, ready);
    }
    bool adShowing() const { return ads->isShowing(); }
    int adsShown() const { return ads->showCount(); }
    // The player closes the ad on screen; the caller hears `result`.
    void EndAd(VideoAdResult result) { ads->EndShow(result); }

    const std::vector<AnalyticsManager::Event>& events() const { return analytics->sentEvents(); }
    const std::vector<std::pair<std::string, int>>& scores() const { return platform->submittedScores(); }
};

}  // namespace vf::test
