#pragma once

#include "engine/ui/text_rasteriser.h"

namespace vf::platform {

// Renders texts with the browser's own fonts on a 2D canvas of the page: white, in the face's
// language (a Korean or Japanese family), lines broken by the game's own rules. For the texts the
// page's font subsets cannot draw; like every rendering, the text cache keeps the result.
class CanvasTextRasteriser final : public engine::TextRasteriser {
public:
    bool Rasterise(const engine::TextRasterKey& key, engine::RasterisedText& out) override;
};

}  // namespace vf::platform
