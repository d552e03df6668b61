#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

struct SpriteFrame;

// Draws one sprite frame of an atlas at its object's world placement, with a colour (tint and
// alpha), mirroring and a sorting order. A size, when set, replaces the frame's drawn size in the
// object's local units (a stretched rectangle: ropes, rails, spear shafts). A sprite with a size and
// no sprite name is drawn as a plain rectangle of its colour.
class SpriteRenderer : public Behaviour {
public:
    const std::string& spriteName() const { return spriteName_; }
    void SetSprite(std::string_view name);
    // The frame, looked up through the renderer on first use; null without a renderer or frame.
    // For a turned sprite, its upright frame (<name>@0).
    const SpriteFrame* frame() const;

    // A turned sprite has frames <name>@0 .. <name>@n-1 (as many as the atlases hold) covering a
    // full turn, frame i turned counter-clockwise by i * 360 / n degrees. It is drawn upright from
    // the frame nearest the angle it is shown at, so no renderer turns its pixels.
    void SetTurned(bool turned);
    bool turned() const { return turned_; }
    // The turned frame nearest `degrees` counter-clockwise on screen; null as frame() is.
    const SpriteFrame* TurnedFrame(float degrees) const;
    // A turned sprite may spin on its own: it is drawn turned by `degreesPerSecond` for every second
    // of game time since it was last enabled (counter-clockwise for a positive speed, as a turn of
    // its object would show), while its object does not turn. The spin is worked out only where
    // the sprite is drawn, so a spin that only shows costs nothing in a frame that draws nothing
    // or leaves the sprite out of view.
    void SetSpin(float degreesPerSecond) { spin_ = degreesPerSecond; }
    float spin() const { return spin_; }
    // The turn the spin adds now, in degrees within one turn.
    float SpinDegrees() const;

    Color color() const { return color_; }
    void SetColor(Color c) {
        color_ = c;
        fading_ = false;
    }
    void SetAlpha(float a) { color_.a = a; }
    // Shows the colour moving from `from` to `to`, `t` (0..1) of the way, as `from` with `to` laid
    // over it at t times its alpha: two fixed tints instead of a new one in every frame, which a
    // renderer can prepare once. The colour reads as the blend; SetColor ends the fade.
    void SetColorFade(Color from, Color to, float t);
    bool fading() const { return fading_; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    bool hasSize() const { return hasSize_; }
    // The drawn size: the set size, else the frame's own draw size, else (0, 0).
    Vec2 size() const;
    void SetSize(Vec2 s) {
        size_ = s;
        hasSize_ = true;
    }
    // Pivot used with a set size when there is no frame (from left and from bottom, 0..1).
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SpriteRenderSystem;  // keeps renderSlot_

    std::string spriteName_;
    mutable const SpriteFrame* frame_ = nullptr;
    mutable bool looked_ = false;
    bool turned_ = false;
    float spin_ = 0;
    double spinSince_ = 0;  // game time when the spin last started
    mutable const std::vector<const SpriteFrame*>* turnedFrames_ = nullptr;  // looked up with frame()
    Color color_;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeAmount_ = 0;
    bool fading_ = false;
    Vec2 size_;
    Vec2 pivot_{0.5f, 0.5f};
    bool hasSize_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingOrder_ = 0;
    int32_t renderSlot_ = -1;  // place in the render system's list while registered
};

}  // namespace engine
