/*
 * Turns the JSON text of an atlas into an AtlasDesc. ParseAtlas reads the image name and size
 * first, since ReadFrame checks each rectangle against that size. A fault there ends the parse
 * with ok false, while a bad frame only adds a message and is skipped. ok can therefore be true
 * with errors present, so callers need to look at both.
 */
#include "engine/atlas_format.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// An empty frame name gives the file name alone, as for errors about the whole file.
std::string Where(std::string_view fileName, std::string_view frame) {
    std::string out(fileName);
    if (!frame.empty()) {
        out += ": frame \"";
        out += frame;
        out += '"';
    }
    return out;
}

// A number that fits a float and is finite.
bool ReadNumber(const json& object, const char* key, float& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    const double value = it->get<double>();
    // Written as a negated <= so that NaN is refused too. 1e39 is a valid double but lies outside
    // a float's range, where the cast would be undefined.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(value);
    return true;
}

// An integer within int's range; anything larger is refused, never wrapped.
bool ReadInt(const json& object, const char* key, int& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return false;
    // Tested before the signed read, where 18446744073709551615 would become -1 and pass the range
    // test.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<int>::max()) return false;
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Reads one frame; on failure says why and leaves `out` unspecified.
bool ReadFrame(const json& value, const AtlasDesc& atlas, AtlasFrameDesc& out, std::string& why) {
    if (!value.is_object()) {
        why = "is not an object";
        return false;
    }
    if (!ReadInt(value, "x", out.source.x) || !ReadInt(value, "y", out.source.y) ||
        !ReadInt(value, "w", out.source.w) || !ReadInt(value, "h", out.source.h)) {
        why = "needs integer x, y, w and h";
        return false;
    }
    const RectI& r = out.source;
    // In 64 bits: x + w of two large ints must not wrap back inside the image.
    const bool inside = r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 &&
                        std::int64_t{r.x} + r.w <= atlas.width && std::int64_t{r.y} + r.h <= atlas.height;
    if (!inside) {
        why =
            "lies outside the " + std::to_string(atlas.width) + "x" + std::to_string(atlas.height) + " image";
        return false;
    }
    // The frame's own size is the default. ReadNumber leaves its output alone on failure, so an
    // absent or non-numeric optional value keeps the default and is not an error.
    out.drawSize = {static_cast<float>(r.w), static_cast<float>(r.h)};
    ReadNumber(value, "pivotX", out.pivot.x);
    ReadNumber(value, "pivotY", out.pivot.y);
    ReadNumber(value, "drawWidth", out.drawSize.x);
    ReadNumber(value, "drawHeight", out.drawSize.y);
    return true;
}

}  // namespace

AtlasParseResult ParseAtlas(std::string_view jsonText, std::string_view fileName) {
    AtlasParseResult result;
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    const json root = json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        result.errors.push_back(Where(fileName, {}) + ": not a JSON object");
        return result;
    }
    AtlasDesc& atlas = result.atlas;
    const auto image = root.find("image");
    if (image == root.end() || !image->is_string() || image->get_ref<const std::string&>().empty()) {
        result.errors.push_back(Where(fileName, {}) + ": \"image\" must name the picture file");
        return result;
    }
    atlas.image = image->get<std::string>();
    if (!ReadInt(root, "width", atlas.width) || !ReadInt(root, "height", atlas.height) || atlas.width <= 0 ||
        atlas.height <= 0) {
        result.errors.push_back(Where(fileName, {}) + ": \"width\" and \"height\" must be positive integers");
        return result;
    }
    const auto frames = root.find("frames");
    if (frames == root.end() || !frames->is_object()) {
        result.errors.push_back(Where(fileName, {}) + ": \"frames\" must be an object");
        return result;
    }
    atlas.frames.reserve(frames->size());
    // The library keeps object members sorted by key, so frames come out in name order, not file
    // order.
    for (const auto& [name, value] : frames->items()) {
        // A fresh frame each time, since a failed ReadFrame can leave it half filled.
        AtlasFrameDesc frame;
        frame.name = name;
        std::string why;
        if (ReadFrame(value, atlas, frame, why)) {
            atlas.frames.push_back(std::move(frame));
        } else {
            result.errors.push_back(Where(fileName, name) + " " + why + "; skipped");
        }
    }
    result.ok = true;
    return result;
}

}  // namespace engine
