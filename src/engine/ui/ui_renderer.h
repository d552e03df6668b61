#pragma once

namespace engine {

class UiDrawSink;
class UiSystem;

// Draws every enabled canvas, in sorting order, into a sink: first reports the texts that are gone,
// then each canvas's active images and texts in drawing order. Texts render only when changed.
// Allocates nothing after warm-up.
void DrawUi(UiSystem& ui, UiDrawSink& sink);

}  // namespace engine
