#include "engine/sprite_renderer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render_system.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view name) {
    spriteName_.assign(name);
    frame_ = nullptr;
    looked_ = false;
}

const SpriteFrame* SpriteRenderer::frame() const {
    if (!looked_) {
        // Without a render system there is nothing to look in yet; ask again later.
        RenderSystem* r = gameObject().engine().render();
        if (!r) return nullptr;
        looked_ = true;
        frame_ = spriteName_.empty() ? nullptr : r->FindSprite(spriteName_);
    }
    return frame_;
}

void SpriteRenderer::OnEnable() {
    if (RenderSystem* r = engine().render()) r->AddSprite(*this);
}

void SpriteRenderer::OnDisable() {
    if (RenderSystem* r = engine().render()) r->RemoveSprite(*this);
}

Vec2 SpriteRenderer::size() const {
    if (hasSize_) return size_;
    if (const SpriteFrame* f = frame()) return gameObject().engine().render()->DrawSize(*f);
    return {};
}

void SpriteRenderer::SetColorFade(Color from, Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    fadeFrom_ = from;
    fadeTo_ = to;
    fadeAmount_ = t;
    fading_ = true;
    color_ = Lerp(from, to, t);
}

}  // namespace engine
