/*
 * Plays short sparkles from a fixed ring of sprites built once under a parent. Play restarts the
 * next sprite in the ring at a world position, and Update ages the active ones, growing and fading
 * them until they switch off. A sprite's active flag is what marks it as playing, for both Update
 * and the count.
 */
#include "game/item_pop.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

namespace vf {

namespace {

constexpr const char* kSparkleSprite = "sparkle";
constexpr int kSparkleSortingOrder = 45;  // over items and the character

}  // namespace

void ItemPop::Play(engine::Vec2 worldPosition) {
    const int slot = next_;
    // Slots go round 0 to 5 and back to 0. All sparkles last equally long, so the next slot is the
    // one started longest ago.
    next_ = (next_ + 1) % valPoolSize;
    engine::SpriteRenderer* sparkle = m_Sparkles[static_cast<size_t>(slot)];
    if (!sparkle) return;
    age_[static_cast<size_t>(slot)] = 0;
    engine::GameObject& o = sparkle->gameObject();
    o.SetWorldPosition(worldPosition);
    // A reused sparkle still has the size and alpha of its last frame, so both are reset before it
    // is shown.
    o.SetLocalScale({1, 1, 1});
    sparkle->SetAlpha(1);
    o.SetActive(true);
}

int ItemPop::playing() const {
    int n = 0;
    for (const engine::SpriteRenderer* s : m_Sparkles) n += s && s->gameObject().activeSelf() ? 1 : 0;
    return n;
}

void ItemPop::Update() {
    const float dt = time().deltaTime;
    for (size_t i = 0; i < m_Sparkles.size(); ++i) {
        engine::SpriteRenderer* sparkle = m_Sparkles[i];
        if (!sparkle || !sparkle->gameObject().activeSelf()) continue;
        age_[i] += dt;
        const float t = age_[i] / valDuration;
        if (t >= 1) {
            sparkle->gameObject().SetActive(false);
            continue;
        }
        // Halfway through, at 0.15 s, t is 0.5: the scale is 1.4 and the alpha 0.75, as the fade
        // is slow at first and quicker towards the end.
        const float scale = 1 + (valGrowTo - 1) * t;
        sparkle->gameObject().SetLocalScale({scale, scale, 1});
        sparkle->SetAlpha(1 - t * t);
    }
}

ItemPop* BuildItemPop(engine::Engine& engine, engine::GameObject* parent) {
    engine::GameObject* root = engine.CreateObject("ItemPop", parent);
    auto* pop = root->AddComponent<ItemPop>();
    for (int i = 0; i < ItemPop::valPoolSize; ++i) {
        engine::GameObject* o = engine.CreateObject("Sparkle" + std::to_string(i), root);
        auto* sparkle = o->AddComponent<engine::SpriteRenderer>();
        sparkle->SetSprite(kSparkleSprite);
        sparkle->SetSortingOrder(kSparkleSortingOrder);
        // Sparkles start switched off, so none shows or counts as playing before the first Play.
        o->SetActive(false);
        pop->m_Sparkles[static_cast<size_t>(i)] = sparkle;
    }
    return pop;
}

}  // namespace vf
