#include "engine/input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

void Input::KeyDown(Key k) {
    if (!held_[Index(k)]) pressed_[Index(k)] = true;
    held_[Index(k)] = true;
}

void Input::KeyUp(Key k) {
    if (held_[Index(k)]) released_[Index(k)] = true;
    held_[Index(k)] = false;
}

void Input::MouseDown(int button, Vec2 designPos) {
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
        held_[k] = false;
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        if (mouseHeld_[b]) mouseReleased_[b] = true;
        mouseHeld_[b] = false;
    }
    for (auto& t : touches_) t.phase = TouchPhase::Ended;
}

}  // namespace engine
