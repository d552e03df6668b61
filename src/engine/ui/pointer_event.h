#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {

// The pointer id of the mouse; fingers use their own ids (SDL finger ids are never negative).
constexpr int64_t kMousePointerId = -1;

// One pointer event as the UI takes it: the platform's event pump (or a test) maps the window
// position into design pixels (y down) with the renderer's letterbox function, then feeds it.
struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int64_t pointerId = kMousePointerId;
    Vec2 position;  // design pixels, origin top-left, y down

    static PointerEvent Down(int64_t id, Vec2 p) { return {Kind::Down, id, p}; }
    static PointerEvent Move(int64_t id, Vec2 p) { return {Kind::Move, id, p}; }
    static PointerEvent Up(int64_t id, Vec2 p) { return {Kind::Up, id, p}; }
    // The pointer is gone without a release (window focus lost): no click.
    static PointerEvent Cancel(int64_t id) { return {Kind::Cancel, id, {}}; }
};

}  // namespace engine
