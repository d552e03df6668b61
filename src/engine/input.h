#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class Key : uint8_t {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    Space,
    Escape,
    Enter,
    Backspace,
    Tab,
    F11,
    LeftAlt,
    RightAlt,
    A,
    D,
    W,
    S,
    Pause,
    LeftShift,
    RightShift,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t id = 0;
    Vec2 position;  // design pixels, origin top-left, y down
    TouchPhase phase = TouchPhase::Began;
};

// This frame's input state: keys held, pressed and released this frame, the mouse and every
// touch with its phase. The platform layer (or a test script) feeds it between frames.
class Input {
public:
    static constexpr int kMouseButtons = 3;

    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
    bool GetKeyUp(Key k) const { return released_[Index(k)]; }

    Vec2 mousePosition() const { return mouse_; }
    bool GetMouseButton(int b) const { return Valid(b) && mouseHeld_[b]; }
    bool GetMouseButtonDown(int b) const { return Valid(b) && mousePressed_[b]; }
    bool GetMouseButtonUp(int b) const { return Valid(b) && mouseReleased_[b]; }

    const std::vector<Touch>& touches() const { return touches_; }

    // Feeding. BeginFrame clears this-frame flags and ages touch phases; call it before the
    // events of a new frame are fed.
    void BeginFrame();
    void KeyDown(Key k);
    void KeyUp(Key k);
    // A gamepad's share of a key: the key is held while the keyboard or a pad holds it.
    void PadKey(Key k, bool held);
    void MouseMove(Vec2 designPos) { mouse_ = designPos; }
    void MouseDown(int button, Vec2 designPos);
    void MouseUp(int button, Vec2 designPos);
    void TouchDown(int64_t id, Vec2 designPos);
    void TouchMove(int64_t id, Vec2 designPos);
    void TouchUp(int64_t id, Vec2 designPos);
    // Releases everything held (used when the window loses focus).
    void ReleaseAll();
    // Forgets everything: nothing held, pressed or released, no touches (input that is not to count).
    void Clear();

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
    Touch* FindTouch(int64_t id);

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    void Settle(Key k);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{}, keyboard_{}, pad_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
    Vec2 mouse_;
    std::vector<Touch> touches_;
};

}  // namespace engine
