#pragma once

#include <string>
#include <vector>

#include "engine/fwd.h"

namespace vf::platform {
class IAnalyticsService;
class IDevice;
class IGameServices;
class IHttpClient;
class IShareSheet;
class IVideoAdService;
}  // namespace vf::platform

namespace vf {

class RunTape;

// What the scenes take from the application: the preferences store, the device and the outside
// services of the static scene's managers. Any may be left out in tests (the store then uses the
// engine's preferences; a manager without its service does nothing).
struct ContentServices {
    engine::Preferences* preferences = nullptr;
    platform::IDevice* device = nullptr;
    platform::IGameServices* gameServices = nullptr;
    platform::IVideoAdService* videoAds = nullptr;
    platform::IAnalyticsService* analytics = nullptr;
    platform::IShareSheet* shareSheet = nullptr;
    platform::IHttpClient* http = nullptr;  // the coupon redemption's client
    std::string couponUrl;                  // overrides the coupon service's base address when set
    RunTape* tape = nullptr;                // records the runs and plays replays
};

// Registers every template and scene of the game from the data files under assetsDir. Problems in
// the files are returned (each names its file and row); the game goes on with what loaded.
std::vector<std::string> LoadContent(engine::Engine& engine, const std::string& assetsDir,
                                     const ContentServices& services = {});

}  // namespace vf
