#include "app/content.h"

#include "app/start_scenes.h"
#include "engine/engine.h"
#include "framework/scene_music.h"
#include "game/game_scene.h"
#include "game/player_templates.h"
#include "game/shaft_content.h"
#include "game/shaft_templates.h"
#include "menu/coupon_settings.h"
#include "menu/main_scene.h"

namespace vf {

namespace {
constexpr const char* kLeaderBoardID = "vinefall_depth";
}

std::vector<std::string> LoadContent(engine::Engine& engine, const std::string& assetsDir,
                                     const ContentServices& services) {
    const std::string data = assetsDir + "/data/";
    std::vector<std::string> problems =
        RegisterPlayerTemplates(engine.templates(), data + "player_skins.json");
    RegisterMusicTemplates(engine.templates());

    const ShaftContent shaft = LoadShaftContent(data);
    for (const ContentError& e : shaft.errors) problems.push_back(e.ToString());
    RegisterShaftTemplates(engine.templates(), shaft);

    MainSceneContent menu;
    menu.leaderBoardID = kLeaderBoardID;
    for (std::string& p : LoadMainSceneContent(data + "menu.json", menu)) problems.push_back(std::move(p));
    menu.device = services.device;
    menu.http = services.http;
    for (std::string& p : LoadCouponSettings(data + "coupon.json", menu.coupon))
        problems.push_back(std::move(p));
    if (!services.couponUrl.empty() && !OverrideCouponUrl(services.couponUrl, menu.coupon))
        problems.push_back("--coupon-url: \"" + services.couponUrl + "\" is not an https address");
    // Without a list of its own the attract mode plays the patterns of the shallow rows.
    if (menu.trapPatterns.empty()) {
        for (const engine::Prefab& p : AttractModePatterns(engine.templates(), shaft))
            menu.trapPatterns.push_back(p.path());
    }
    for (size_t i = 0; i < menu.trapPatterns.size(); ++i) {
        if (!engine.templates().Has(menu.trapPatterns[i])) {
            problems.push_back(data + "menu.json: trapPatterns[" + std::to_string(i) + "]: no template \"" +
                               menu.trapPatterns[i] + "\"; left out");
        }
    }

    StaticSceneSettings statics;
    statics.data.preferences = services.preferences;
    statics.data.device = services.device;
    statics.data.assetFolder = assetsDir;
    statics.data.leaderBoardID = menu.leaderBoardID;
    statics.services = {services.gameServices, services.videoAds, services.analytics, services.shareSheet};

    GameSceneContent game;
    game.difficulty = DifficultyTable(engine.templates(), shaft);
    engine.scenes().Register(kLogoSceneName, [](engine::Engine& e) { BuildLogoScene(e); });
    engine.scenes().Register(kStaticLoadSceneName,
                             [statics](engine::Engine& e) { BuildStaticLoadScene(e, statics); });
    engine.scenes().Register(kMainSceneName, [menu](engine::Engine& e) { BuildMainScene(e, menu); });
    engine.scenes().Register(kGameSceneName, [game](engine::Engine& e) {
        BuildGameScene(e, game);
        SpawnGameMusic(e);
    });
    return problems;
}

}  // namespace vf
