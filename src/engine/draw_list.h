#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render_types.h"

namespace engine {

struct PackedColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

PackedColor PackColor(const Color& c);

// One quad to draw: corners in design space (TL, TR, BR, BL of the picture as drawn) and
// the texture coordinates that go to the TL and BR corners.
struct DrawCommand {
    Vec2 corners[4];
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    PackedColor color;
    int32_t texture = -1;  // -1: solid colour
    int32_t clip = -1;     // index into the list's clip rectangles, -1: none
    int32_t sortKey = 0;
};

// The draw commands of one frame (or one render-target pass), kept in submission order
// and sorted stably by sort key before drawing. Storage is reserved once and reused, so
// filling and sorting a list allocates nothing once it has seen its largest frame.
class DrawList {
public:
    explicit DrawList(std::size_t capacity = 0);

    void Clear();
    void Add(const DrawCommand& command);  // stamps the current clip onto the command

    // Clips every later command to a design-space rectangle until cleared.
    void SetClip(const RectF& designRect);
    void ClearClip() { m_currentClip = -1; }

    // Orders by sort key; commands with equal keys keep their submission order.
    void Sort();

    std::size_t Size() const { return m_commands.size(); }
    // The i-th command in sorted order (submission order before Sort).
    const DrawCommand& Sorted(std::size_t i) const;
    const RectF& Clip(int32_t index) const { return m_clips[static_cast<std::size_t>(index)]; }

private:
    std::vector<DrawCommand> m_commands;
    std::vector<uint64_t> m_order;  // sort key in the high half, submission index in the low half
    std::vector<RectF> m_clips;
    int32_t m_currentClip = -1;
    bool m_sorted = false;
};

}  // namespace engine
