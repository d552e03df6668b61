#include "game/player_templates.h"

#include <memory>

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rigidbody_2d.h"
#include "engine/sprite_renderer.h"
#include "engine/template_registry.h"
#include "game/game_player.h"
#include "platform/json_file.h"

namespace vf {

namespace {

struct SkinTemplate {
    std::string sprite;
    bool useDamagedAnimation = false;
    float hangFps = 2.5f, jumpFps = 8, hitFps = 10;
    std::string jumpSound = "jump", damagedSound = "hit", itemSound = "item_gold";
    std::string grabSound = "grab", timeItemSound = "item_time";
    int sortingOrder = 40;
};

std::vector<std::string> Frames(const std::string& sprite, const char* state) {
    return {sprite + "_" + state + "_0", sprite + "_" + state + "_1"};
}

// The character: a body, its collision box and sounds on the root; the drawn character under an
// anchor that mirrors it; an animator with the hang, jump and hit states.
void BuildPlayer(engine::GameObject& root, const SkinTemplate& skin) {
    engine::Engine& engine = root.engine();
    auto* player = root.AddComponent<GamePlayer>();
    player->m_Rigidbody2D = root.AddComponent<engine::Rigidbody2D>();
    player->m_BoxCollider = root.AddComponent<engine::BoxCollider2D>();
    player->m_AudioSource = root.AddComponent<engine::AudioSource>();
    player->m_JumpSound = engine::AudioClip(skin.jumpSound);
    player->m_DamagedSound = engine::AudioClip(skin.damagedSound);
    player->m_ItemSound = engine::AudioClip(skin.itemSound);
    player->m_GrabSound = engine::AudioClip(skin.grabSound);
    player->m_TimeItemSound = engine::AudioClip(skin.timeItemSound);
    player->m_IsUseDamagedAnimation = skin.useDamagedAnimation;

    engine::GameObject* anchor = engine.CreateObject("Anchor", &root);
    player->m_Anchor = anchor;
    engine::GameObject* body = engine.CreateObject("Sprite", anchor);
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(skin.sprite + "_hang_0");
    sprite->SetSortingOrder(skin.sortingOrder);
    player->m_MainSprite.push_back(sprite);

    auto* animator = anchor->AddComponent<engine::Animator>();
    animator->AddState("HangAnimation", engine::AnimationClip::FlipBook("Hang", Frames(skin.sprite, "hang"),
                                                                        skin.hangFps, true, "Sprite"));
    animator->AddState("JumpAnimation", engine::AnimationClip::FlipBook("Jump", Frames(skin.sprite, "jump"),
                                                                        skin.jumpFps, true, "Sprite"));
    animator->AddState(
        "DamagedAnimation",
        engine::AnimationClip::FlipBook("Damaged", Frames(skin.sprite, "hit"), skin.hitFps, true, "Sprite"));
    player->m_Animator = animator;
}

}  // namespace

std::vector<std::string> RegisterPlayerTemplates(engine::TemplateRegistry& registry,
                                                 const std::string& skinsFile) {
    std::vector<std::string> problems;
    platform::JsonFileRead read = platform::ReadJsonFile(skinsFile);
    const bool loaded = read.state == platform::JsonFileState::Loaded;
    nlohmann::json* json = &read.value;
    if (!loaded || !json->contains("skins") || !(*json)["skins"].is_array()) {
        problems.push_back(loaded ? skinsFile + ": no \"skins\" list" : read.error);
        return problems;
    }
    SkinTemplate defaults;
    const auto& anim = json->value("animation", nlohmann::json::object());
    defaults.hangFps = anim.value("hangFps", defaults.hangFps);
    defaults.jumpFps = anim.value("jumpFps", defaults.jumpFps);
    defaults.hitFps = anim.value("hitFps", defaults.hitFps);
    const auto& sounds = json->value("sounds", nlohmann::json::object());
    defaults.jumpSound = sounds.value("jump", defaults.jumpSound);
    defaults.damagedSound = sounds.value("damaged", defaults.damagedSound);
    defaults.itemSound = sounds.value("item", defaults.itemSound);
    defaults.grabSound = sounds.value("grab", defaults.grabSound);
    defaults.timeItemSound = sounds.value("timeItem", defaults.timeItemSound);
    defaults.sortingOrder = json->value("sortingOrder", defaults.sortingOrder);

    int row = 0;
    for (const auto& entry : (*json)["skins"]) {
        ++row;
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            !entry.contains("sprite") || !entry["sprite"].is_string()) {
            problems.push_back(skinsFile + ": row " + std::to_string(row) +
                               ": needs \"path\" and \"sprite\" texts");
            continue;
        }
        SkinTemplate skin = defaults;
        skin.sprite = entry["sprite"].get<std::string>();
        skin.useDamagedAnimation = entry.value("useDamagedAnimation", false);
        registry.Register(entry["path"].get<std::string>() + "Player",
                          [skin](engine::GameObject& root) { BuildPlayer(root, skin); });
    }
    return problems;
}

}  // namespace vf
