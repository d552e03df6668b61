/*
 * Caches the frame lookup behind a sprite and ties its registration with the render system to
 * being enabled. Changing the name or turned mode only drops the cached frame; the next frame()
 * call looks again, and a miss is cached too. Frame choice, spin and size are worked out on
 * request from that cache and the game clock.
 */
#include "engine/sprite_renderer.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render_system.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view name) {
    spriteName_.assign(name);
    frame_ = nullptr;
    looked_ = false;
}

void SpriteRenderer::SetTurned(bool turned) {
    turned_ = turned;
    frame_ = nullptr;
    looked_ = false;
}

const SpriteFrame* SpriteRenderer::frame() const {
    if (!looked_) {
        // Without a render system there is nothing to look in yet; ask again later.
        RenderSystem* r = gameObject().engine().render();
        if (!r) return nullptr;
        looked_ = true;
        turnedFrames_ = nullptr;
        if (spriteName_.empty()) {
            frame_ = nullptr;
        } else if (!turned_) {
            frame_ = r->FindSprite(spriteName_);
        } else {
            turnedFrames_ = &r->TurnedFrames(spriteName_);
            frame_ = turnedFrames_->empty() ? nullptr : turnedFrames_->front();
        }
    }
    return frame_;
}

const SpriteFrame* SpriteRenderer::TurnedFrame(float degrees) const {
    // Calling frame() first refreshes turnedFrames_; a non-null result from a turned lookup means
    // the list has entries, so count is not zero below.
    if (frame() == nullptr || turnedFrames_ == nullptr) return frame_;
    const std::vector<const SpriteFrame*>& frames = *turnedFrames_;
    const auto count = static_cast<long>(frames.size());
    const float step = 360.0f / static_cast<float>(count);
    // With 8 frames the step is 45: 350 degrees rounds to 8 and wraps to 0; -100 rounds to -2,
    // which becomes 6.
    const long nearest = std::lround(degrees / step) % count;
    return frames[static_cast<std::size_t>(nearest < 0 ? nearest + count : nearest)];
}

float SpriteRenderer::SpinDegrees() const {
    if (spin_ == 0) return 0;
    const double turn = std::fmod((time().time - spinSince_) * static_cast<double>(spin_), 360.0);
    return static_cast<float>(turn);
}

void SpriteRenderer::OnEnable() {
    spinSince_ = time().time;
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
    // Drawing skips the sprite when this blend's alpha is zero or less, even though the quads use
    // the two fade colours.
    color_ = Lerp(from, to, t);
}

}  // namespace engine
