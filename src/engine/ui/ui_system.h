#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/pointer_router.h"
#include "engine/ui/text_cache.h"
#include "engine/ui/text_input.h"

namespace engine {

class Canvas;

// The engine's UI state: the enabled canvases, the pointer router, the text cache and text input.
// One per Engine (engine.ui()); the application plugs in the rasteriser and the text input backend.
class UiSystem {
public:
    UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Gives the serial that orders equal canvases.
    uint64_t RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Enabled canvases in drawing order (the last is on top). Allocates nothing after warm-up.
    std::span<Canvas* const> SortedCanvases();

    PointerRouter& pointers() { return pointers_; }
    TextCache& texts() { return texts_; }
    TextInputRouter& textInput() { return textInput_; }

private:
    std::vector<Canvas*> canvases_;
    uint64_t nextSerial_ = 1;
    PointerRouter pointers_;
    TextCache texts_;
    TextInputRouter textInput_;
};

}  // namespace engine
