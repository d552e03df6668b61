/*
 * Splits a number into decimal digits and shows them through sprite renderers, canvas images or
 * both. SetNumber calls GetFontIndex, which scales the value, cuts it to an integer and fills
 * m_FontIndex from the lowest digit up, then walks the slots to switch each on or off and give it
 * its sprite. Slots may be added after OnCreate, because GetFontIndex resizes the index list when
 * the slot count has changed.
 */
#include "framework/sprite_number.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace vf {
namespace {

// Truncates toward zero into the int range; beyond it the display stays at the range's end.
std::int32_t TruncateToInt(double value) {
    // NaN has to be caught first: std::clamp would let it through, and converting it to an integer
    // is undefined.
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

// Zero and negative values count as no digits; 120 counts as 3.
int DecimalDigits(std::int32_t value) {
    int digits = 0;
    for (; value > 0; value /= 10) ++digits;
    return digits;
}

}  // namespace

void SpriteNumber::CreateSlots(int count, float spacing) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* slot = engine().CreateObject("Digit" + std::to_string(i), &gameObject());
        slot->SetLocalPosition({-static_cast<float>(i) * spacing, 0, 0});
        m_NumberPiece.emplace_back(slot->AddComponent<engine::SpriteRenderer>());
    }
}

void SpriteNumber::CreateImageSlots(int count, float spacing, engine::Vec2 size) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* slot = engine().CreateObject("Digit" + std::to_string(i), &gameObject());
        auto* rect = slot->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition({-static_cast<float>(i) * spacing, 0});
        auto* image = slot->AddComponent<engine::Image>();
        // Digits are display only, so they stay out of pointer hits.
        image->SetRaycastTarget(false);
        m_NumberImage.emplace_back(image);
    }
}

int SpriteNumber::slotCount() const {
    // The longer list decides, so SetNumber checks each list's own length before indexing it.
    return static_cast<int>(std::max(m_NumberPiece.size(), m_NumberImage.size()));
}

void SpriteNumber::OnCreate() {
    m_FontIndex.assign(static_cast<size_t>(slotCount()), 0);
    SetNumber(0);
}

void SpriteNumber::GetFontIndex(double number) {
    const int slots = slotCount();
    if (m_FontIndex.size() != static_cast<size_t>(slots))
        m_FontIndex.assign(static_cast<size_t>(slots), 0);  // slots set late
    const int minimumView = std::clamp(m_MinimumView, 0, slots);

    const auto factor = static_cast<std::int32_t>(std::pow(10.0f, static_cast<float>(m_DecimalCount)));
    // With two decimals, 12.345 becomes 1234 and fills the slots with 4, 3, 2, 1; further decimals
    // are cut, not rounded.
    std::int32_t scaled = TruncateToInt(static_cast<double>(factor) * number);
    // A scaled value below 1 has no digits of its own, so -3 shows the same zeros as 0.
    const int length = scaled >= 1 ? DecimalDigits(scaled) : 0;
    // A number too long for the slots loses its highest digits: 1234 in three slots shows 234.
    m_FontLength = std::min(length, slots);
    int i = 0;
    for (; i < m_FontLength; ++i) {
        m_FontIndex[static_cast<size_t>(i)] = scaled % 10;
        scaled /= 10;
    }
    // With two decimals and a minimum view of 3, 0.25 gives 5, 2 and then a 0 for the units place.
    for (; i < minimumView; ++i) m_FontIndex[static_cast<size_t>(i)] = 0;  // leading zeros
}

void SpriteNumber::SetNumber(double number) {
    GetFontIndex(number);
    assert(m_NumberFont.size() >= 10 && "SpriteNumber needs ten digit sprites");
    const int slots = slotCount();
    for (int i = 0; i < slots; ++i) {
        const auto at = static_cast<size_t>(i);
        // Slots past both limits may still hold an old digit in m_FontIndex, so they are hidden
        // rather than cleared.
        const bool visible = i < m_MinimumView || i < m_FontLength;
        const auto digit = static_cast<size_t>(m_FontIndex[at]);
        const bool known = digit < m_NumberFont.size();
        if (engine::SpriteRenderer* slot = at < m_NumberPiece.size() ? m_NumberPiece[at].Get() : nullptr) {
            slot->SetEnabled(visible);
            if (visible && known && slot->spriteName() != m_NumberFont[digit])
                slot->SetSprite(m_NumberFont[digit]);
        }
        if (engine::Image* image = at < m_NumberImage.size() ? m_NumberImage[at].Get() : nullptr) {
            image->SetEnabled(visible);
            if (visible && known && image->sprite() != m_NumberFont[digit])
                image->SetSprite(m_NumberFont[digit]);
        }
    }
}

}  // namespace vf
