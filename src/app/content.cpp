#include "app/content.h"

#include "engine/engine.h"
#include "game/game_scene.h"
#include "game/player_templates.h"
#include "game/shaft_content.h"
#include "game/shaft_templates.h"

namespace vf {

std::vector<std::string> LoadContent(engine::Engine& engine, const std::string& assetsDir) {
    const std::string data = assetsDir + "/data/";
    std::vector<std::string> problems = RegisterPlayerTemplates(engine.templates(), data + "player_skins.json");

    const ShaftContent shaft = LoadShaftContent(data);
    for (const ContentError& e : shaft.errors) problems.push_back(e.ToString());
    RegisterShaftTemplates(engine.templates(), shaft);

    GameSceneContent game;
    game.difficulty = DifficultyTable(engine.templates(), shaft);
    engine.scenes().Register(kGameSceneName, [game](engine::Engine& e) { BuildGameScene(e, game); });
    return problems;
}

}  // namespace vf
