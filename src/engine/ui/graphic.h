#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

// What images and texts share: a colour, a tint that buttons set for their pressed look (drawn
// colour = colour x tint, so a game that sets the colour keeps it), and whether the graphic takes
// pointers. A graphic that is a raycast target and is hit stops the pointer there: it goes to the
// nearest Selectable on the object or above it, or to nobody (a dialog's backdrop blocks the HUD).
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    Color tint() const { return tint_; }
    void SetTint(Color t) { tint_ = t; }
    Color drawColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_;
    Color tint_;
    bool raycastTarget_;
};

}  // namespace engine
