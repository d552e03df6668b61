/*
 * Builds the shaft's rope, items, trap patterns and background as trees of objects, and ties each
 * builder to a resource path. RegisterShaftTemplates stores the builders; WireShaftSettings looks
 * the same paths up and fills an owner's settings with the templates and four new roots. A builder
 * receives a root, adds the game component and hands it pointers to the parts it will work with.
 * Patterns differ from the rest: they hold marker nodes and numbers, while the pieces that belong
 * at the markers have templates of their own.
 */
#include "game/shaft_templates.h"

#include "engine/audio_source.h"
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "game/game_background.h"
#include "game/game_background_piece.h"
#include "game/game_item_gold.h"
#include "game/game_item_time.h"
#include "game/game_rope.h"
#include "game/game_trap.h"
#include "game/shaft_content.h"
#include "game/shaft_layout.h"
#include "game/shaft_piece_templates.h"

namespace vf {
namespace {

engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vec3 pos = {}) {
    engine::GameObject* o = parent.engine().CreateObject(name, &parent);
    o->SetLocalPosition(pos);
    return o;
}

engine::SpriteRenderer* Sprite(engine::GameObject& o, const std::string& sprite, int order) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    return r;
}

void BuildRope(engine::GameObject& root) {
    auto* rope = root.AddComponent<GameRope>();
    // The line hangs from the rope's top point; the rope stretches it to its height.
    engine::GameObject* line = Child(root, "Line");
    rope->m_LineImage = Sprite(*line, "rope_line", shaft_sorting::kRope);
    // The pivot is the middle of the top edge, so a larger height stretches the line downward only
    // and its top stays at the rope's point.
    rope->m_LineImage->SetPivot({0.5f, 1});
    rope->m_LineImage->SetSize({24, 128});
    // One order above the line, 11 against 10, so the cap covers the line's upper end yet stays
    // behind the items at 20.
    Sprite(*Child(root, "Top", {0, 8, 0}), "rope_top", shaft_sorting::kRope + 1);
}

void BuildItemGold(engine::GameObject& root) {
    auto* coin = root.AddComponent<GameItemGold>();
    coin->m_GoldCollider = root.AddComponent<engine::CircleCollider2D>();
    coin->m_GoldCollider->SetTrigger(true);
    const auto look = [&root](const char* name, const char* sprite) {
        engine::GameObject* o = Child(root, name);
        Sprite(*o, sprite, shaft_sorting::kItem);
        return o;
    };
    coin->m_Gold = look("Gold", "coin_gold");
    coin->m_Silver = look("Silver", "coin_silver");
    coin->m_Bronze = look("Bronze", "coin_bronze");
}

void BuildItemTime(engine::GameObject& root) {
    auto* item = root.AddComponent<GameItemTime>();
    item->m_TimeCollider = root.AddComponent<engine::CircleCollider2D>();
    item->m_TimeCollider->SetTrigger(true);
    Sprite(*Child(root, "Look"), "item_time", shaft_sorting::kItem);
}

void BuildPattern(engine::GameObject& root, const TrapPatternData& data) {
    auto* trap = root.AddComponent<GameTrap>();
    trap->m_TrapPatternHeight = data.height;
    // Marker nodes: their local positions are the pieces' positions inside the pattern.
    const auto marker = [&root](const std::string& name, float x, float y) {
        return Child(root, name.c_str(), {x, y, 0});
    };
    for (size_t i = 0; i < data.rails.size(); ++i) {
        const auto& r = data.rails[i];
        // The index keeps node names apart within a pattern: the first rail gives Rail0Start and
        // Rail0End.
        const std::string n = "Rail" + std::to_string(i);
        trap->m_BladeRailTrapPiece.push_back(
            {marker(n + "Start", r.startX, r.startY), marker(n + "End", r.endX, r.endY), r.direction});
    }
    for (size_t i = 0; i < data.spears.size(); ++i) {
        const auto& s = data.spears[i];
        trap->m_SpearTrapPiece.push_back(
            {marker("Spear" + std::to_string(i), s.x, s.y), s.length, s.direction, s.delay});
    }
    for (size_t i = 0; i < data.blades.size(); ++i) {
        trap->m_BladeTrapPiece.push_back(
            marker("Blade" + std::to_string(i), data.blades[i].x, data.blades[i].y));
    }
    for (size_t i = 0; i < data.launchers.size(); ++i) {
        // Launcher data has no x, so the marker stands on the centre line; the launcher template
        // sets its own body 500 to the side.
        const auto& l = data.launchers[i];
        trap->m_ArrowLauncherTrapPiece.push_back(
            {marker("Launcher" + std::to_string(i), 0, l.y), l.direction, l.delay});
    }
}

void BuildBackground(engine::GameObject& root, const std::vector<BackgroundLayerData>& layers) {
    auto* background = root.AddComponent<GameBackground>();
    for (const BackgroundLayerData& data : layers) {
        engine::GameObject* layer = Child(root, data.name.c_str());
        auto* piece = layer->AddComponent<GameBackgroundPiece>();
        piece->m_Background1 = Child(*layer, "Tile1");
        // The second tile starts one tile height below the first, so sprites of that height meet
        // edge to edge: a height of 2000 puts them at 0 and -2000.
        piece->m_Background2 = Child(*layer, "Tile2", {0, -data.tileHeight, 0});
        piece->m_BackgroundLoopStartPoint = data.loopStart;
        piece->m_BackgroundDistance = data.tileHeight;
        piece->m_DifficultyColor = data.colors;
        for (engine::GameObject* tile : {piece->m_Background1, piece->m_Background2}) {
            engine::SpriteRenderer* sprite = Sprite(*tile, data.sprite, data.sortingOrder);
            // A layer without colours keeps the renderer's own tint; calling front() on an empty
            // list would be undefined.
            if (!data.colors.empty()) sprite->SetColor(data.colors.front());
            piece->m_BackgroundSprite.push_back(sprite);
        }
        background->m_BackgroundPiece.push_back(piece);
    }
}

}  // namespace

std::string TrapPatternPath(std::string_view patternName) {
    return "Traps/Patterns/" + std::string(patternName);
}

std::array<engine::Prefab, kTrapPieceKinds> TrapPiecePrefabs(const engine::TemplateRegistry& templates) {
    std::array<engine::Prefab, kTrapPieceKinds> prefabs;
    // Piece i comes from path i, so the path table must stay in TrapPieceEnum order, or owners
    // would get the wrong trap for a kind.
    for (size_t i = 0; i < prefabs.size(); ++i) prefabs[i] = templates.Load(kTrapPieceTemplatePaths[i]);
    return prefabs;
}

// The roots are new objects on every call, so a second call on the same settings would replace the
// pointers and leave the first set of nodes under root.
void WireShaftSettings(engine::Engine& engine, engine::GameObject* root, ShaftSettings& settings) {
    const engine::TemplateRegistry& templates = engine.templates();
    settings.m_BackgroundRoot = engine.CreateObject("BackgroundRoot", root);
    settings.m_RopeRoot = engine.CreateObject("RopeRoot", root);
    settings.m_ItemRoot = engine.CreateObject("ItemRoot", root);
    settings.m_TrapRoot = engine.CreateObject("TrapRoot", root);
    settings.m_BackgroundPreafab = templates.Load(kBackgroundTemplatePath);
    settings.m_RopePrefab = templates.Load(kRopeTemplatePath);
    settings.m_ItemGoldPrefab = templates.Load(kItemGoldTemplatePath);
    settings.m_ItemTimePrefab = templates.Load(kItemTimeTemplatePath);
    settings.m_TrapPiecePrefab = TrapPiecePrefabs(templates);
}

void RegisterShaftTemplates(engine::TemplateRegistry& templates, const ShaftContent& content) {
    templates.Register(kRopeTemplatePath, BuildRope);
    templates.Register(kItemGoldTemplatePath, BuildItemGold);
    templates.Register(kItemTimeTemplatePath, BuildItemTime);
    RegisterTrapPieceTemplates(templates);
    for (const TrapPatternData& pattern : content.patterns) {
        // The builder keeps its own copy of the pattern, since it runs when the template is
        // instantiated and content may be gone by then.
        templates.Register(TrapPatternPath(pattern.name),
                           [pattern](engine::GameObject& root) { BuildPattern(root, pattern); });
    }
    // The layers are copied into the builder for the same reason, and their order in content
    // becomes the order of m_BackgroundPiece.
    templates.Register(kBackgroundTemplatePath, [layers = content.background](engine::GameObject& root) {
        BuildBackground(root, layers);
    });
}

}  // namespace vf
