/*
 * Puts the ad, analytics and game-services managers on one object that outlives scene changes and
 * connects them to fakes that tests can script and read. Create has to run before the managers are
 * used. After that a test sets which videos are ready, lets the game ask for one, ends it with a
 * chosen result, and reads back the requests, events and scores. Those records belong to the
 * fakes, so they keep growing when a test starts another run.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/analytics_service_fake.h"
#include "platform/game_services_fake.h"
#include "platform/video_ad_service_fake.h"
#include "services/analytics_manager.h"
#include "services/platform_service_manager.h"
#include "services/video_ad_manager.h"

namespace vf::test {

// The ad, analytics and game-services managers of the static scene over scriptable fakes of their
// outside services. The only place the run's tests touch how those services are faked.
struct ServiceStandIns {
    // These point to components of the object made in Create and stay null until then.
    VideoAdManager* ads = nullptr;
    AnalyticsManager* analytics = nullptr;
    PlatformServiceManager* platform = nullptr;
    // The fakes are owned here and exist from construction on; the managers receive only bare
    // pointers to them.
    std::unique_ptr<platform::FakeVideoAdService> adService =
        std::make_unique<platform::FakeVideoAdService>();
    std::unique_ptr<platform::FakeAnalyticsService> analyticsService =
        std::make_unique<platform::FakeAnalyticsService>();
    std::unique_ptr<platform::FakeGameServices> gameServices = std::make_unique<platform::FakeGameServices>();

    void Create(engine::Engine& e, platform::IDevice* device) {
        gameServices->SetDeliveryFrames(0);
        // Held until Create returns, so the object, its components and their services are all set
        // up within its scope.
        engine::Engine::Construction construction(e);
        engine::GameObject* root = e.CreateObject("StaticServices");
        ads = root->AddComponent<VideoAdManager>();
        ads->SetService(adService.get());
        analytics = root->AddComponent<AnalyticsManager>();
        analytics->SetService(analyticsService.get());
        platform = root->AddComponent<PlatformServiceManager>();
        PlatformServiceManager::Services services;
        services.gameServices = gameServices.get();
        services.device = device;
        platform->SetServices(services);
        // Tests load the run again and go to the menu, and the managers have to survive both.
        e.DontDestroyOnLoad(root);
    }

    void SetReady(std::string_view placement, bool ready) { adService->SetReady(placement, ready); }
    void SetBothReady(bool ready) {
        SetReady(VideoAdManager::valVideoID, ready);
        SetReady(VideoAdManager::valRewardedVideoID, ready);
    }
    bool adShowing() const { return adService->IsShowing(); }
    int adsShown() const { return static_cast<int>(adService->requests().size()); }
    // The player closes the ad on screen; the caller hears `result` at once.
    void EndAd(VideoAdResult result) {
        // The cast goes by number, so both enums must give the same value to the same outcome.
        adService->Complete(static_cast<platform::AdShowResult>(static_cast<int>(result)));
        // Updates by zero time so that the result arrives within this call, without a frame of the
        // game.
        adService->Update(0);
    }

    const std::vector<platform::FakeAnalyticsService::Event>& events() const {
        return analyticsService->events();
    }
    // Builds a new list on each call, in the order of the fake's own records, so the last entry is
    // the latest submission. A reference into the result lasts only as long as that copy.
    std::vector<std::pair<std::string, int>> scores() const {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& s : gameServices->scores())
            out.emplace_back(s.leaderboardId, static_cast<int>(s.score));
        return out;
    }
};

}  // namespace vf::test
