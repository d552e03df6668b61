/*
 * Holds the input state and derives the frame's press and release edges from what is fed in.
 * Keyboard and pad keep separate shares of each key, which Settle joins into one held state; mouse
 * buttons and touches are updated directly. BeginFrame has to come before a frame's events, or it
 * would wipe their edges.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    // Ended touches stay for one frame so that readers see the end. They are removed before the
    // phases are reset, or they would live on as Stationary.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

// Edges come from the joined state: letting go of Space on the keyboard while a pad holds it gives
// no release. A press and release within one frame leave both flags set.
void Input::Settle(Key k) {
    const size_t i = Index(k);
    const bool now = keyboard_[i] || pad_[i];
    if (now && !held_[i]) pressed_[i] = true;
    if (!now && held_[i]) released_[i] = true;
    held_[i] = now;
}

void Input::KeyDown(Key k) {
    keyboard_[Index(k)] = true;
    Settle(k);
}

void Input::KeyUp(Key k) {
    keyboard_[Index(k)] = false;
    Settle(k);
}

void Input::PadKey(Key k, bool held) {
    pad_[Index(k)] = held;
    Settle(k);
}

void Input::MouseDown(int button, Vec2 designPos) {
    // The position is taken even when the button is out of range.
    mouse_ = designPos;
    if (!Valid(button)) return;
    if (!mouseHeld_[button]) mousePressed_[button] = true;
    mouseHeld_[button] = true;
}

void Input::MouseUp(int button, Vec2 designPos) {
    mouse_ = designPos;
    if (!Valid(button)) return;
    if (mouseHeld_[button]) mouseReleased_[button] = true;
    mouseHeld_[button] = false;
}

Touch* Input::FindTouch(int64_t id) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::TouchDown(int64_t id, Vec2 designPos) {
    if (Touch* t = FindTouch(id)) {
        t->position = designPos;
        t->phase = TouchPhase::Began;
        return;
    }
    touches_.push_back({id, designPos, TouchPhase::Began});
}

void Input::TouchMove(int64_t id, Vec2 designPos) {
    if (Touch* t = FindTouch(id)) {
        t->position = designPos;
        // A touch that lands and moves in one frame stays Began, so its start is not lost.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
}

void Input::TouchUp(int64_t id, Vec2 designPos) {
    if (Touch* t = FindTouch(id)) {
        t->position = designPos;
        t->phase = TouchPhase::Ended;
    }
}

void Input::ReleaseAll() {
    for (size_t k = 0; k < kKeys; ++k) {
        if (held_[k]) released_[k] = true;
        // Both shares are cleared too, or the next Settle would bring the key back. A pad button
        // still down then counts as a new press at the next PadKey.
        held_[k] = keyboard_[k] = pad_[k] = false;
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        if (mouseHeld_[b]) mouseReleased_[b] = true;
        mouseHeld_[b] = false;
    }
    for (auto& t : touches_) t.phase = TouchPhase::Ended;
}

}  // namespace engine

namespace engine {

void Input::Clear() {
    // Unlike ReleaseAll this reports no releases; the mouse position is kept.
    held_ = pressed_ = released_ = keyboard_ = pad_ = {};
    mouseHeld_ = mousePressed_ = mouseReleased_ = {};
    touches_.clear();
}

}  // namespace engine
