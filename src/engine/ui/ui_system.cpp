/*
 * Keeps the list of registered canvases and sorts it on demand. The list holds plain pointers, so
 * a canvas must be unregistered before it is destroyed. The returned span views the list itself
 * and is invalid once registration changes it.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

UiSystem::UiSystem() : pointers_(*this) {
    canvases_.reserve(32);
}

uint64_t UiSystem::RegisterCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    // A canvas already in the list is not added twice, yet it still gets a new serial.
    return nextSerial_++;
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

std::span<Canvas* const> UiSystem::SortedCanvases() {
    // Insertion sort: stable, in place, and nearly free on the usual already-sorted list.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        while (j > 0 && DrawsBefore(*c, *canvases_[j - 1])) {
            canvases_[j] = canvases_[j - 1];
            --j;
        }
        canvases_[j] = c;
    }
    return canvases_;
}

}  // namespace engine
