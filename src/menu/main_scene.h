#pragma once

#include <string>
#include <vector>

#include "engine/fwd.h"
#include "menu/coupon_settings.h"

namespace vf::platform {
class IDevice;
class IHttpClient;
}  // namespace vf::platform

namespace vf {

class RunTape;

// What the menu scene is made of, read from data/menu.json.
struct MainSceneContent {
    // The attract mode's pattern templates, one flat list of resource paths.
    std::vector<std::string> trapPatterns;
    int creditLineCount = 8;
    std::string socialPageUrl;
    std::string leaderBoardID;
    float cameraOrthographicSize = 5;
    platform::IDevice* device = nullptr;    // opens the social page, quits; gives the player's id
    platform::IHttpClient* http = nullptr;  // redeems coupons; none: every redemption fails
    CouponSettings coupon;
    RunTape* tape = nullptr;  // plays the best run's replay; none: the home screen offers none
};

// Reads the menu's data file into content; a missing or damaged file keeps the defaults. Gives the
// problems found, each naming the file and the entry.
std::vector<std::string> LoadMainSceneContent(const std::string& file, MainSceneContent& content);

// Builds the menu scene: controller, attract-mode shaft with its camera, home screen and the
// popup manager with the menu's dialogs.
void BuildMainScene(engine::Engine& engine, const MainSceneContent& content);

}  // namespace vf
