/*
 * Collects quads in submission order and sorts a list of 64-bit keys beside them, so the commands
 * themselves never move. Sort builds one key per command, and Sorted follows a key's low half back
 * to its command. Add stamps the clip that is current at that moment, so a clip has to be set
 * before the commands it covers.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

uint8_t ToByte(float v) {
    // Clamping first keeps 1.2 at 255; lround takes halves away from zero, so 0.5 gives 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

uint64_t OrderKey(int32_t sortKey, std::size_t index) {
    // Flipping the sign bit makes signed keys compare correctly as unsigned.
    const uint64_t key = static_cast<uint32_t>(sortKey) ^ 0x80000000u;
    // Key -1 becomes 0x7fffffff and 0 becomes 0x80000000, so -1 comes first.
    return (key << 32) | static_cast<uint32_t>(index);
}

}  // namespace

PackedColor PackColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

DrawList::DrawList(std::size_t capacity) {
    m_commands.reserve(capacity);
    m_order.reserve(capacity);
    m_clips.reserve(16);
}

void DrawList::Clear() {
    m_commands.clear();
    m_order.clear();
    m_clips.clear();
    m_currentClip = -1;
    m_sorted = false;
}

void DrawList::Add(const DrawCommand& command) {
    m_commands.push_back(command);
    m_commands.back().clip = m_currentClip;
    m_sorted = false;
}

void DrawList::SetClip(const RectF& designRect) {
    m_clips.push_back(designRect);
    m_currentClip = static_cast<int32_t>(m_clips.size() - 1);
}

void DrawList::Sort() {
    m_order.clear();
    for (std::size_t i = 0; i < m_commands.size(); ++i) m_order.push_back(OrderKey(m_commands[i].sortKey, i));
    // The index in the low half makes every key unique, so an in-place sort is stable.
    std::sort(m_order.begin(), m_order.end());
    m_sorted = true;
}

const DrawCommand& DrawList::Sorted(std::size_t i) const {
    assert(i < m_commands.size());
    if (!m_sorted) return m_commands[i];
    return m_commands[static_cast<std::size_t>(m_order[i] & 0xffffffffu)];
}

}  // namespace engine
