/*
 * Turns the JSON text of a layer file into a list of background layers that is never empty. Each
 * entry gets its own FieldReader, and only an entry whose reader is still ok after all checks
 * joins the list, in file order. Problems go to the caller's error list, and the default layer
 * steps in when no other is left.
 */
#include "game/background_layer_data.h"

#include <cstdlib>

namespace vf {
namespace {

// Reads two hex digits per part: "#8fb8c8" gives 143, 184 and 200 over 255, about 0.56, 0.72 and
// 0.78, and alpha stays 1. The colour in out is written only on success.
bool ParseHexColor(const std::string& text, engine::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // "8g" stops after one character, so the pair is refused instead of being read as 8.
        if (end != pair.c_str() + 2) return false;
        parts[k] = static_cast<float>(v) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace

BackgroundLayerData DefaultBackgroundLayer() {
    BackgroundLayerData layer;
    layer.name = "default";
    layer.sprite = "bg_far";
    layer.sortingOrder = -100;
    return layer;
}

std::vector<BackgroundLayerData> ParseBackgroundLayers(std::string_view contents, const std::string& fileName,
                                                       std::vector<ContentError>& errors) {
    std::vector<BackgroundLayerData> layers;
    const nlohmann::json root = ParseContentJson(contents, fileName, errors);
    if (!root.is_discarded()) {
        FieldReader file(root, {"layers"});
        const nlohmann::json& list = file.Array("layers", true);
        // A missing or mistyped list comes back empty, so the loop does nothing; an unknown field
        // beside it is reported, but the layers are still read.
        if (!file.ok()) errors.push_back({fileName, "file", file.error()});
        for (size_t i = 0; i < list.size(); ++i) {
            BackgroundLayerData layer;
            FieldReader r(list[i], {"name", "sprite", "sortingOrder", "tileHeight", "loopStart", "colors"});
            r.String("name", layer.name, true);
            r.String("sprite", layer.sprite, true);
            r.Int("sortingOrder", layer.sortingOrder, false);
            r.Number("tileHeight", layer.tileHeight, false);
            r.Number("loopStart", layer.loopStart, false);
            const nlohmann::json& colors = r.Array("colors", false);
            if (r.ok() && layer.sprite.empty()) r.Fail("sprite must not be empty");
            if (r.ok() && !(layer.tileHeight > 0)) r.Fail("tileHeight must be positive");
            for (size_t c = 0; r.ok() && c < colors.size(); ++c) {
                engine::Color color;
                if (!colors[c].is_string() || !ParseHexColor(colors[c].get<std::string>(), color)) {
                    r.Fail("colors[" + std::to_string(c) + "] is not a colour like \"#8fb8c8\"");
                }
                layer.colors.push_back(color);
            }
            // Counted from 0: a third layer without a name is reported as "layer #2".
            const std::string entry =
                layer.name.empty() ? "layer #" + std::to_string(i) : "layer '" + layer.name + "'";
            if (!r.ok()) {
                errors.push_back({fileName, entry, r.error() + "; the layer is dropped"});
                continue;
            }
            layers.push_back(std::move(layer));
        }
    }
    if (layers.empty()) layers.push_back(DefaultBackgroundLayer());
    return layers;
}

}  // namespace vf
