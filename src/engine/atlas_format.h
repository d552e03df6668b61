#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render_types.h"

namespace engine {

// One frame as written in an atlas file, before its texture is known.
struct AtlasFrameDesc {
    std::string name;
    RectI source;
    Vec2 pivot{.5f, .5f};
    Vec2 drawSize;
};

// An atlas file read into memory:
//   {"image":"game.png","width":W,"height":H,
//    "frames":{"name":{"x","y","w","h","pivotX","pivotY","drawWidth","drawHeight"}}}
// x, y are the frame's top-left in the image; pivots run 0..1 from the left and from
// the bottom (default 0.5); drawWidth/drawHeight default to w/h.
struct AtlasDesc {
    std::string image;  // as written, relative to the atlas file
    int width = 0;
    int height = 0;
    std::vector<AtlasFrameDesc> frames;
};

struct AtlasParseResult {
    bool ok = false;                  // false: the file as a whole is unusable
    AtlasDesc atlas;                  // frames that passed; a bad frame is left out, the rest kept
    std::vector<std::string> errors;  // each names the file and, where it applies, the frame
};

AtlasParseResult ParseAtlas(std::string_view jsonText, std::string_view fileName);

}  // namespace engine
