#include "framework/sprite_number.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace vf {
namespace {

// Truncates toward zero into the int range; beyond it the display stays at the range's end.
std::int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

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

void SpriteNumber::OnCreate() {
    m_FontIndex.assign(m_NumberPiece.size(), 0);
    SetNumber(0);
}

void SpriteNumber::GetFontIndex(double number) {
    const int slots = static_cast<int>(m_NumberPiece.size());
    if (m_FontIndex.size() != m_NumberPiece.size())
        m_FontIndex.assign(m_NumberPiece.size(), 0);  // slots set late
    const int minimumView = std::clamp(m_MinimumView, 0, slots);

    const auto factor = static_cast<std::int32_t>(std::pow(10.0f, static_cast<float>(m_DecimalCount)));
    std::int32_t scaled = TruncateToInt(static_cast<double>(factor) * number);
    const int length = scaled >= 1 ? DecimalDigits(scaled) : 0;
    m_FontLength = std::min(length, slots);
    int i = 0;
    for (; i < m_FontLength; ++i) {
        m_FontIndex[static_cast<size_t>(i)] = scaled % 10;
        scaled /= 10;
    }
    for (; i < minimumView; ++i) m_FontIndex[static_cast<size_t>(i)] = 0;  // leading zeros
}

void SpriteNumber::SetNumber(double number) {
    GetFontIndex(number);
    assert(m_NumberFont.size() >= 10 && "SpriteNumber needs ten digit sprites");
    for (size_t i = 0; i < m_NumberPiece.size(); ++i) {
        engine::SpriteRenderer* slot = m_NumberPiece[i].Get();
        if (!slot) continue;
        const int index = static_cast<int>(i);
        const bool visible = index < m_MinimumView || index < m_FontLength;
        slot->SetEnabled(visible);
        const auto digit = static_cast<size_t>(m_FontIndex[i]);
        if (visible && digit < m_NumberFont.size() && slot->spriteName() != m_NumberFont[digit]) {
            slot->SetSprite(m_NumberFont[digit]);
        }
    }
}

}  // namespace vf
