#pragma once

#include "engine/behaviour.h"
#include "engine/fwd.h"

namespace vf {

// The marked line of the player's best depth: it crosses the shaft where the stored high score was
// reached, so the player sees the moment a run passes it. It sits in the HUD and follows the world
// camera every frame; with no high score it stays hidden.
class GameBestLine : public engine::Behaviour {
public:
    // Scene settings (made by the game scene's builder, never written by code).
    engine::Camera* m_Camera = nullptr;       // the camera the shaft is drawn with
    engine::RectTransform* m_Line = nullptr;  // the line with its label, anchored at the bottom
    engine::Text* m_Label = nullptr;

    // The world height at which a run's meter reaches `meter`: the meter counts the camera's descent
    // from the start, twice over, and the camera follows the player.
    static float DepthWorldY(float meter);
    // The line's height above the bottom of the design area, in design pixels (y up).
    float LineDesignY() const { return lineY_; }
    bool Shown() const { return shown_; }
    float Meter() const { return meter_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Place();

    float meter_ = 0;
    float lineY_ = 0;
    bool shown_ = false;
};

}  // namespace vf
