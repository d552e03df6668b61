#include "engine/sprite_renderer.h"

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

}  // namespace engine
