/*
 * Loads the game's data files and turns them into registered templates and scene builders.
 * LoadContent registers the templates first, then fills one settings struct per scene from files,
 * services and fallbacks, and last hands copies of them to the builders that the engine calls when
 * a scene loads. A problem in a file does not stop the loading; its message joins the returned
 * list.
 */
#include "app/content.h"

#include "app/scene_atlases.h"
#include "app/start_scenes.h"
#include "engine/engine.h"
#include "framework/scene_music.h"
#include "game/game_scene.h"
#include "game/player_templates.h"
#include "game/shaft_content.h"
#include "game/shaft_templates.h"
#include "menu/coupon_settings.h"
#include "menu/main_scene.h"
#include "platform/json_file.h"

namespace vf {

namespace {
constexpr const char* kLeaderBoardID = "vinefall_depth";
// The draw's price when data/store.json cannot give it, so that a broken file never makes draws free.
constexpr int kFallbackGachaGold = 1000;

// The store's prices from data/store.json; a missing or bad value keeps `gachaGold` as it is.
void LoadStorePrices(const std::string& file, int& gachaGold, std::vector<std::string>& problems) {
    const platform::JsonFileRead read = platform::ReadJsonFile(file);
    if (read.state != platform::JsonFileState::Loaded) {
        problems.push_back(read.error + "; the draw costs " + std::to_string(gachaGold));
        return;
    }
    const nlohmann::json* json = &read.value;
    // A root that is not an object gets end() without a lookup, so it is reported like a missing
    // price.
    const auto it = json->is_object() ? json->find("gachaGold") : json->end();
    // The value is checked as int64_t before it is read as int: 3000000000 would not fit an int,
    // while the limit of 1000000000 does. Zero, negative numbers, fractions and strings such as
    // "1000" are refused too.
    if (it != json->end() && it->is_number_integer() && it->get<int64_t>() > 0 &&
        it->get<int64_t>() <= 1000000000) {
        gachaGold = it->get<int>();
    } else {
        problems.push_back(file + ": gachaGold: not a price from 1 to 1000000000; the draw costs " +
                           std::to_string(gachaGold));
    }
}
}  // namespace

std::vector<std::string> LoadContent(engine::Engine& engine, const std::string& assetsDir,
                                     const ContentServices& services) {
    const std::string data = assetsDir + "/data/";
    std::vector<std::string> problems =
        RegisterPlayerTemplates(engine.templates(), data + "player_skins.json");
    RegisterMusicTemplates(engine.templates());

    const ShaftContent shaft = LoadShaftContent(data);
    for (const ContentError& e : shaft.errors) problems.push_back(e.ToString());
    // Has to come before the attract mode's patterns, the check of trapPatterns and the difficulty
    // table, which all work from the registered templates.
    RegisterShaftTemplates(engine.templates(), shaft);

    MainSceneContent menu;
    menu.leaderBoardID = kLeaderBoardID;
    for (std::string& p : LoadMainSceneContent(data + "menu.json", menu)) problems.push_back(std::move(p));
    menu.device = services.device;
    menu.tape = services.tape;
    menu.http = services.http;
    for (std::string& p : LoadCouponSettings(data + "coupon.json", menu.coupon))
        problems.push_back(std::move(p));
    // Applied after coupon.json is read, so that an address given by the caller wins over the one
    // in the file.
    if (!services.couponUrl.empty() && !OverrideCouponUrl(services.couponUrl, menu.coupon))
        problems.push_back("--coupon-url: \"" + services.couponUrl + "\" is not an https address");
    // Without a list of its own the attract mode plays the patterns of the shallow rows.
    if (menu.trapPatterns.empty()) {
        for (const engine::Prefab& p : AttractModePatterns(engine.templates(), shaft))
            menu.trapPatterns.push_back(p.path());
    }
    // Checks the names from menu.json and the filled-in ones alike. The index in the message
    // counts from 0.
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
    // Set before LoadStorePrices, which writes only a valid price and names the current one in its
    // messages.
    statics.data.gachaGold = kFallbackGachaGold;
#ifdef __EMSCRIPTEN__
    statics.data.timerWithEverySave = true;  // a page goes away without the shutdown's save
#endif
    LoadStorePrices(data + "store.json", statics.data.gachaGold, problems);
    statics.services = {services.gameServices, services.videoAds, services.analytics, services.shareSheet};

    GameSceneContent game;
    game.difficulty = DifficultyTable(engine.templates(), shaft);
    game.tape = services.tape;
    engine.scenes().Register(kLogoSceneName, [](engine::Engine& e) { BuildLogoScene(e); });
    // The builders capture their settings by value, because they run after this function has
    // returned. A setting changed below its capture would not reach the scene, and the service
    // pointers inside the copies must stay valid for as long as scenes can be built.
    engine.scenes().Register(kStaticLoadSceneName,
                             [statics](engine::Engine& e) { BuildStaticLoadScene(e, statics); });
    engine.scenes().Register(kMainSceneName, [menu](engine::Engine& e) { BuildMainScene(e, menu); });
    engine.scenes().Register(kGameSceneName, [game](engine::Engine& e) {
        // The scene is built before its music is spawned, on every load of the game scene.
        BuildGameScene(e, game);
        SpawnGameMusic(e);
    });
    for (std::string& p : LoadSceneAtlases(data + "scene_atlases.json", assetsDir + "/art", engine.scenes()))
        problems.push_back(std::move(p));
    return problems;
}

}  // namespace vf
