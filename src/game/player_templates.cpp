/*
 * Reads the skins file and registers one character template for each usable row. Values shared by
 * all skins are read first into a set of defaults; each row copies them and adds its own sprite
 * and animation flag. The registered builder keeps that copy and assembles the character's nodes
 * and components from it when called. Bad values do not stop the load: they fall back to defaults
 * and are listed in the problems returned to the caller.
 */
#include "game/player_templates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Everything a builder needs for one skin. The initial values here apply wherever the file gives
// none or gives one of the wrong kind; sprite has no usable default, so a row must supply it.
struct SkinTemplate {
    std::string sprite;
    bool useDamagedAnimation = false;
    float hangFps = 2.5f, jumpFps = 8, hitFps = 10;
    std::string jumpSound = "jump", damagedSound = "hit", itemSound = "item_gold";
    std::string grabSound = "grab", timeItemSound = "item_time";
    int sortingOrder = 40;
};

// Names the two frames of a state: sprite "cat" with state "hang" gives "cat_hang_0" and
// "cat_hang_1".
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

    // The anchor lies between root and drawing so that mirroring it leaves the body and collision
    // box on the root alone.
    engine::GameObject* anchor = engine.CreateObject("Anchor", &root);
    player->m_Anchor = anchor;
    engine::GameObject* body = engine.CreateObject("Sprite", anchor);
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    // The first hang frame, so the sprite has a picture before any state is played.
    sprite->SetSprite(skin.sprite + "_hang_0");
    sprite->SetSortingOrder(skin.sortingOrder);
    player->m_MainSprite.push_back(sprite);

    // The clips reach the drawn node by the name "Sprite", the one given to the anchor's child
    // above, so the two names must change together.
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

// The file's values, each checked for its kind: one of another kind keeps its default and is
// named in the problems, with the file and the row or group it stands in.
struct SkinValues {
    // Both members are references: the file name and the problem list must outlive this object,
    // and every report lands directly in the caller's list.
    const std::string& file;
    std::vector<std::string>& problems;

    void Problem(const std::string& where, const char* key, const char* expected) const {
        problems.push_back(file + ": " + where + ": \"" + key + "\" is not " + expected +
                           "; the default is used");
    }
    // The object under `key`; an empty one when it is absent or no object.
    const nlohmann::json& Group(const nlohmann::json& root, const char* key) const {
        // Shared and empty, so a reference to it can be returned at any time. Lookups in it find
        // nothing, which gives each value of a missing group its default without a report.
        static const nlohmann::json kNone = nlohmann::json::object();
        const auto it = root.find(key);
        if (it == root.end()) return kNone;
        if (it->is_object()) return *it;
        Problem("top level", key, "an object");
        return kNone;
    }
    float Fps(const nlohmann::json& group, const char* where, const char* key, float fallback) const {
        const auto it = group.find(key);
        if (it == group.end()) return fallback;
        // Anything but a number becomes 0, which the range check below refuses, so wrong kinds and
        // wrong ranges share one report. 1000 is accepted, 0 and 1000.5 are not.
        const double fps = it->is_number() ? it->get<double>() : 0.0;
        if (fps > 0.0 && fps <= 1000.0) return static_cast<float>(fps);
        Problem(where, key, "a frame rate above 0 and up to 1000");
        return fallback;
    }
    std::string Text(const nlohmann::json& group, const char* where, const char* key,
                     const std::string& fallback) const {
        const auto it = group.find(key);
        // An absent key is normal and silent; only a value of the wrong kind is reported.
        if (it == group.end()) return fallback;
        if (it->is_string()) return it->get<std::string>();
        Problem(where, key, "a text");
        return fallback;
    }
    int Order(const nlohmann::json& root, int fallback) const {
        const auto it = root.find("sortingOrder");
        if (it == root.end()) return fallback;
        // 1 << 20 is 1048576, the limit named in the message below; change both together. The
        // bound also keeps the value within int for the cast.
        constexpr std::int64_t kLimit = 1 << 20;
        // The kind is tested before the value is read. A number written as 40.0 is not an integer
        // to the JSON library and is refused.
        if (it->is_number_integer() && it->get<std::int64_t>() >= -kLimit &&
            it->get<std::int64_t>() <= kLimit)
            return static_cast<int>(it->get<std::int64_t>());
        Problem("top level", "sortingOrder", "a whole number from -1048576 to 1048576");
        return fallback;
    }
    // Takes the row number, counted from 1, because a row has no group name to report.
    bool Flag(const nlohmann::json& entry, int row, const char* key, bool fallback) const {
        const auto it = entry.find(key);
        if (it == entry.end()) return fallback;
        if (it->is_boolean()) return it->get<bool>();
        Problem("row " + std::to_string(row), key, "true or false");
        return fallback;
    }
};

}  // namespace

std::vector<std::string> RegisterPlayerTemplates(engine::TemplateRegistry& registry,
                                                 const std::string& skinsFile) {
    std::vector<std::string> problems;
    platform::JsonFileRead read = platform::ReadJsonFile(skinsFile);
    const bool loaded = read.state == platform::JsonFileState::Loaded;
    nlohmann::json* json = &read.value;
    // The order matters: contains is asked before the list is indexed, since indexing a non-const
    // JSON object with an absent key would insert it. Without a list nothing is registered, and
    // the one problem returned tells whether reading failed or the list was missing.
    if (!loaded || !json->contains("skins") || !(*json)["skins"].is_array()) {
        problems.push_back(loaded ? skinsFile + ": no \"skins\" list" : read.error);
        return problems;
    }
    // Problems found through this object are added to the list returned at the end.
    SkinValues values{skinsFile, problems};
    // Must be complete before the loop, because each row takes its copy from it.
    SkinTemplate defaults;
    const nlohmann::json& anim = values.Group(*json, "animation");
    // The current default is passed as the fallback, so a refused value leaves the field as it
    // was.
    defaults.hangFps = values.Fps(anim, "animation", "hangFps", defaults.hangFps);
    defaults.jumpFps = values.Fps(anim, "animation", "jumpFps", defaults.jumpFps);
    defaults.hitFps = values.Fps(anim, "animation", "hitFps", defaults.hitFps);
    const nlohmann::json& sounds = values.Group(*json, "sounds");
    defaults.jumpSound = values.Text(sounds, "sounds", "jump", defaults.jumpSound);
    defaults.damagedSound = values.Text(sounds, "sounds", "damaged", defaults.damagedSound);
    defaults.itemSound = values.Text(sounds, "sounds", "item", defaults.itemSound);
    defaults.grabSound = values.Text(sounds, "sounds", "grab", defaults.grabSound);
    defaults.timeItemSound = values.Text(sounds, "sounds", "timeItem", defaults.timeItemSound);
    defaults.sortingOrder = values.Order(*json, defaults.sortingOrder);

    int row = 0;
    for (const auto& entry : (*json)["skins"]) {
        // Counted before the checks, so a skipped row still takes a number and later reports match
        // the file.
        ++row;
        // The kind of the entry is checked first, then each key before its value is read. A row
        // that fails is reported and skipped; the others still load.
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            !entry.contains("sprite") || !entry["sprite"].is_string()) {
            problems.push_back(skinsFile + ": row " + std::to_string(row) +
                               ": needs \"path\" and \"sprite\" texts");
            continue;
        }
        // A fresh copy, so one row's sprite and flag do not carry over to the next.
        SkinTemplate skin = defaults;
        skin.sprite = entry["sprite"].get<std::string>();
        skin.useDamagedAnimation = values.Flag(entry, row, "useDamagedAnimation", false);
        // The registered name is the path with "Player" added: "Skins/Cat" becomes
        // "Skins/CatPlayer". The builder captures the skin by value because the loop's copy and
        // the JSON are gone once this function returns.
        registry.Register(entry["path"].get<std::string>() + "Player",
                          [skin](engine::GameObject& root) { BuildPlayer(root, skin); });
    }
    // A list with entries does not mean failure: usable rows have been registered all the same.
    return problems;
}

}  // namespace vf
