#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fwd.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/sprite_renderer.h"

namespace vf {

// Shows a number with digit sprites: one slot per digit position, slot 0 the least significant.
// `m_DecimalCount` decimal places are shown by scaling the number; a decimal point or unit sign is
// a fixed sprite the scene places between or after the slots ("digit_dot", "digit_comma",
// "digit_m"). A slot's sprite is assigned only when its digit changes; nothing is allocated after
// creation. Slots are sprite renderers in the world (`m_NumberPiece`) or images on a canvas
// (`m_NumberImage`); slot i of either list shows the same digit.
class SpriteNumber : public engine::Behaviour {
public:
    static constexpr std::array<std::string_view, 10> valDigitSprites = {
        "digit_0", "digit_1", "digit_2", "digit_3", "digit_4",
        "digit_5", "digit_6", "digit_7", "digit_8", "digit_9"};
    static constexpr std::string_view valDotSprite = "digit_dot";
    static constexpr std::string_view valCommaSprite = "digit_comma";
    static constexpr std::string_view valMeterSprite = "digit_m";

    // Scene settings
    std::vector<std::string> m_NumberFont{valDigitSprites.begin(), valDigitSprites.end()};
    std::vector<engine::Ref<engine::SpriteRenderer>> m_NumberPiece;
    std::vector<engine::Ref<engine::Image>> m_NumberImage;
    int m_DecimalCount = 0;
    int m_MinimumView = 1;
    // Computed
    std::vector<int> m_FontIndex;
    int m_FontLength = 0;

    // Makes `count` slot children, slot i at x = -i * spacing (the lowest digit rightmost).
    void CreateSlots(int count, float spacing);
    // Makes `count` image slot children of `size` (design pixels), slot i at x = -i * spacing.
    void CreateImageSlots(int count, float spacing, engine::Vec2 size);
    int slotCount() const;

    virtual void SetNumber(double number);
    virtual void GetFontIndex(double number);

protected:
    void OnCreate() override;
};

}  // namespace vf
