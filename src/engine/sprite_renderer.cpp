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
        looked_ = true;
        RenderSystem* r = gameObject().engine().render();
        frame_ = r && !spriteName_.empty() ? r->FindSprite(spriteName_) : nullptr;
    }
    return frame_;
}

Vec2 SpriteRenderer::size() const {
    if (hasSize_) return size_;
    if (const SpriteFrame* f = frame()) return gameObject().engine().render()->DrawSize(*f);
    return {};
}

}  // namespace engine
