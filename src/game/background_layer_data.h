#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "game/content_reader.h"

namespace vf {

// One background layer: two tiles of one sprite, the tile height, the camera y below which the
// tiles leapfrog, and a colour per difficulty level (none: the layer keeps its colour).
struct BackgroundLayerData {
    std::string name;
    std::string sprite;
    int sortingOrder = 0;
    float tileHeight = 1920;
    float loopStart = 0;
    std::vector<engine::Color> colors;
};

// Reads {"layers": [...]} with colours written "#rrggbb" or "#rrggbbaa". A layer with a problem is
// reported (file and layer) and dropped; with no layer left, one plain layer of "bg_far" is used.
std::vector<BackgroundLayerData> ParseBackgroundLayers(std::string_view contents, const std::string& fileName,
                                                       std::vector<ContentError>& errors);

// The layer used when the file gives none.
BackgroundLayerData DefaultBackgroundLayer();

}  // namespace vf
