// vf_atlas_builder: rasterises the SVG sprites named in an atlas manifest and packs them
// into one PNG per atlas, with a JSON frame table beside it.
//
//   vf_atlas_builder <manifest.json> <out_dir>
//
// SVG paths in the manifest are relative to the manifest's folder. Each sprite sits in
// its own cell with a 2 px border filled by extruding the sprite's edge pixels, so a
// sprite stretched or sampled with linear filtering shows no seam at its edges.
// Any content error names the atlas and sprite entry and ends with a non-zero exit.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/pixel_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPadding = 2;
constexpr int kMinAtlasSide = 64;

// A content error: the message names the entry it comes from.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct SpriteEntry {
    std::string name;
    std::string svg;
    int width = 0;
    int height = 0;
    double pivotX = 0.5;
    double pivotY = 0.5;
    double drawWidth = 0;
    double drawHeight = 0;
    // Filled by rasterising and packing.
    SurfacePtr pixels;
    int x = 0;
    int y = 0;
};

struct AtlasEntry {
    std::string name;
    int maxSize = 2048;
    std::vector<SpriteEntry> sprites;
};

std::string Where(const std::string& atlas, const std::string& sprite) {
    return "atlas '" + atlas + "', sprite '" + sprite + "'";
}

template <typename T>
T Field(const nlohmann::json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw BuildError(where + ": missing field '" + key + "'");
    try {
        return object.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw BuildError(where + ": field '" + key + "' has the wrong type");
    }
}

template <typename T>
T FieldOr(const nlohmann::json& object, const char* key, T fallback, const std::string& where) {
    return object.contains(key) ? Field<T>(object, key, where) : fallback;
}

SpriteEntry ReadSprite(const nlohmann::json& json, const std::string& atlas, size_t index) {
    if (!json.is_object()) {
        throw BuildError("atlas '" + atlas + "', sprite #" + std::to_string(index) + ": not an object");
    }
    SpriteEntry sprite;
    sprite.name = Field<std::string>(json, "name", "atlas '" + atlas + "', sprite #" + std::to_string(index));
    const std::string where = Where(atlas, sprite.name);
    sprite.svg = Field<std::string>(json, "svg", where);
    sprite.width = Field<int>(json, "width", where);
    sprite.height = Field<int>(json, "height", where);
    sprite.pivotX = FieldOr<double>(json, "pivotX", 0.5, where);
    sprite.pivotY = FieldOr<double>(json, "pivotY", 0.5, where);
    sprite.drawWidth = FieldOr<double>(json, "drawWidth", sprite.width, where);
    sprite.drawHeight = FieldOr<double>(json, "drawHeight", sprite.height, where);
    if (sprite.width <= 0 || sprite.height <= 0)
        throw BuildError(where + ": width and height must be positive");
    if (sprite.pivotX < 0 || sprite.pivotX > 1 || sprite.pivotY < 0 || sprite.pivotY > 1) {
        throw BuildError(where + ": pivotX and pivotY must lie in 0..1");
    }
    if (sprite.drawWidth <= 0 || sprite.drawHeight <= 0) {
        throw BuildError(where + ": drawWidth and drawHeight must be positive");
    }
    return sprite;
}

std::vector<AtlasEntry> ReadManifest(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw BuildError(path.string() + ": cannot open the manifest");
    nlohmann::json json;
    try {
        in >> json;
    } catch (const nlohmann::json::exception& e) {
        throw BuildError(path.string() + ": not valid JSON: " + e.what());
    }
    if (!json.is_object() || !json.contains("atlases") || !json["atlases"].is_array()) {
        throw BuildError(path.string() + ": expected an object with an 'atlases' array");
    }
    std::vector<AtlasEntry> atlases;
    std::set<std::string> atlasNames;
    for (size_t a = 0; a < json["atlases"].size(); ++a) {
        const nlohmann::json& item = json["atlases"][a];
        const std::string fallbackWhere = "atlas #" + std::to_string(a);
        if (!item.is_object()) throw BuildError(fallbackWhere + ": not an object");
        AtlasEntry atlas;
        atlas.name = Field<std::string>(item, "name", fallbackWhere);
        const std::string where = "atlas '" + atlas.name + "'";
        if (!atlasNames.insert(atlas.name).second) throw BuildError(where + ": duplicate atlas name");
        atlas.maxSize = FieldOr<int>(item, "maxSize", 2048, where);
        if (atlas.maxSize < kMinAtlasSide) throw BuildError(where + ": maxSize too small");
        const auto sprites = Field<nlohmann::json>(item, "sprites", where);
        if (!sprites.is_array()) throw BuildError(where + ": 'sprites' must be an array");
        std::set<std::string> spriteNames;
        for (size_t s = 0; s < sprites.size(); ++s) {
            SpriteEntry sprite = ReadSprite(sprites[s], atlas.name, s);
            if (!spriteNames.insert(sprite.name).second) {
                throw BuildError(Where(atlas.name, sprite.name) + ": duplicate sprite name");
            }
            atlas.sprites.push_back(std::move(sprite));
        }
        atlases.push_back(std::move(atlas));
    }
    return atlases;
}

SurfacePtr LoadSvg(const fs::path& file, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw == nullptr) return nullptr;
    SurfacePtr loaded(width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Rasterises one sprite at its atlas size. The SVG is scaled uniformly, so its own
// aspect ratio must match the requested one or the picture would be letterboxed.
void Rasterise(SpriteEntry& sprite, const fs::path& root, const std::string& atlas) {
    const std::string where = Where(atlas, sprite.name) + " (" + sprite.svg + ")";
    const fs::path file = root / sprite.svg;
    if (!fs::is_regular_file(file)) throw BuildError(where + ": SVG file not found");
    SurfacePtr natural = LoadSvg(file, 0, 0);
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        throw BuildError(where + ": cannot read the SVG: " + SDL_GetError());
    }
    const double wanted = static_cast<double>(sprite.width) / sprite.height;
    const double actual = static_cast<double>(natural->w) / natural->h;
    if (std::abs(wanted - actual) > 0.02 * wanted) {
        std::ostringstream message;
        message << where << ": SVG is " << natural->w << "x" << natural->h
                << ", its aspect ratio differs from " << sprite.width << "x" << sprite.height;
        throw BuildError(message.str());
    }
    sprite.pixels = LoadSvg(file, sprite.width, sprite.height);
    if (!sprite.pixels) throw BuildError(where + ": cannot rasterise the SVG: " + SDL_GetError());
    if (sprite.pixels->w != sprite.width || sprite.pixels->h != sprite.height) {
        throw BuildError(where + ": rasteriser returned a surface of the wrong size");
    }
}

// Skyline packing into a fixed width: the skyline is the top edge of everything placed
// so far, as segments left to right. Each cell (sprites taken tallest first) goes where
// its top ends lowest, leftmost on a tie. Returns the height used, or nullopt if a cell
// is wider than the atlas.
struct SkylineSegment {
    int x;
    int y;
    int width;
};

std::optional<int> PackSkyline(std::vector<SpriteEntry*>& order, int atlasWidth) {
    std::vector<SkylineSegment> skyline{{0, 0, atlasWidth}};
    int usedHeight = 0;
    for (SpriteEntry* sprite : order) {
        const int cellW = sprite->width + 2 * kPadding;
        const int cellH = sprite->height + 2 * kPadding;
        int bestIndex = -1;
        int bestY = 0;
        for (size_t i = 0; i < skyline.size(); ++i) {
            if (skyline[i].x + cellW > atlasWidth) break;
            // The cell rests on the highest segment it spans.
            int y = 0;
            int covered = 0;
            for (size_t j = i; covered < cellW; ++j) {
                y = std::max(y, skyline[j].y);
                covered = skyline[j].x + skyline[j].width - skyline[i].x;
            }
            if (bestIndex < 0 || y < bestY) {
                bestIndex = static_cast<int>(i);
                bestY = y;
            }
        }
        if (bestIndex < 0) return std::nullopt;
        const int left = skyline[static_cast<size_t>(bestIndex)].x;
        sprite->x = left + kPadding;
        sprite->y = bestY + kPadding;
        usedHeight = std::max(usedHeight, bestY + cellH);
        // Replace the spanned part of the skyline by the cell's top edge.
        std::vector<SkylineSegment> next;
        for (const SkylineSegment& segment : skyline) {
            const int segmentEnd = segment.x + segment.width;
            if (segmentEnd <= left || segment.x >= left + cellW) {
                next.push_back(segment);
                continue;
            }
            if (segment.x < left) next.push_back({segment.x, segment.y, left - segment.x});
            if (next.empty() || next.back().x + next.back().width <= left)
                next.push_back({left, bestY + cellH, cellW});
            if (segmentEnd > left + cellW)
                next.push_back({left + cellW, segment.y, segmentEnd - left - cellW});
        }
        skyline = std::move(next);
    }
    return usedHeight;
}

// Widths tried while packing go up in these steps; heights are what the packing uses.
constexpr int kWidthStep = 8;

// Picks the atlas of the least area (then the squarest) that holds every sprite: no power-of-two
// rounding, since every renderer the game runs on takes textures of any size, and each unused
// pixel is memory held for as long as the atlas is loaded.
std::pair<int, int> Pack(AtlasEntry& atlas) {
    int widest = kMinAtlasSide;
    for (const SpriteEntry& sprite : atlas.sprites) {
        if (sprite.width + 2 * kPadding > atlas.maxSize || sprite.height + 2 * kPadding > atlas.maxSize) {
            throw BuildError(Where(atlas.name, sprite.name) + ": " + std::to_string(sprite.width) + "x" +
                             std::to_string(sprite.height) + " plus padding exceeds maxSize " +
                             std::to_string(atlas.maxSize));
        }
        widest = std::max(widest, sprite.width + 2 * kPadding);
    }
    std::vector<SpriteEntry*> order;
    for (SpriteEntry& sprite : atlas.sprites) order.push_back(&sprite);
    std::stable_sort(order.begin(), order.end(), [](const SpriteEntry* a, const SpriteEntry* b) {
        return a->height != b->height ? a->height > b->height : a->width > b->width;
    });
    int bestWidth = 0;
    int bestHeight = 0;
    for (int width = widest; width <= atlas.maxSize; width += kWidthStep) {
        const std::optional<int> used = PackSkyline(order, width);
        if (!used) continue;
        const int height = std::max(*used, 1);
        if (height > atlas.maxSize) continue;
        const long area = static_cast<long>(width) * height;
        const long bestArea = static_cast<long>(bestWidth) * bestHeight;
        if (bestWidth == 0 || area < bestArea ||
            (area == bestArea && std::abs(width - height) < std::abs(bestWidth - bestHeight))) {
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (bestWidth == 0) {
        throw BuildError("atlas '" + atlas.name + "': sprites do not fit in " +
                         std::to_string(atlas.maxSize) + "x" + std::to_string(atlas.maxSize));
    }
    PackSkyline(order, bestWidth);
    return {bestWidth, bestHeight};
}

std::uint32_t* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
}

// Copies the sprite into its cell and extrudes its edge pixels into the padding.
void Blit(const SpriteEntry& sprite, SDL_Surface* atlas) {
    SDL_Surface* src = sprite.pixels.get();
    for (int dy = -kPadding; dy < sprite.height + kPadding; ++dy) {
        const int sy = std::clamp(dy, 0, sprite.height - 1);
        const std::uint32_t* from = Row(src, sy);
        std::uint32_t* to = Row(atlas, sprite.y + dy);
        for (int dx = -kPadding; dx < sprite.width + kPadding; ++dx) {
            to[sprite.x + dx] = from[std::clamp(dx, 0, sprite.width - 1)];
        }
    }
}

void WriteAtlas(AtlasEntry& atlas, const fs::path& outDir) {
    const auto [width, height] = Pack(atlas);
    SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!image) throw BuildError("atlas '" + atlas.name + "': cannot create the image: " + SDL_GetError());
    SDL_FillRect(image.get(), nullptr, 0);
    nlohmann::json frames = nlohmann::json::object();
    for (const SpriteEntry& sprite : atlas.sprites) {
        Blit(sprite, image.get());
        frames[sprite.name] = {{"x", sprite.x},
                               {"y", sprite.y},
                               {"w", sprite.width},
                               {"h", sprite.height},
                               {"pivotX", sprite.pivotX},
                               {"pivotY", sprite.pivotY},
                               {"drawWidth", sprite.drawWidth},
                               {"drawHeight", sprite.drawHeight}};
    }
    const fs::path png = outDir / (atlas.name + ".png");
    if (IMG_SavePNG(image.get(), png.string().c_str()) != 0) {
        throw BuildError("atlas '" + atlas.name + "': cannot write " + png.string() + ": " + SDL_GetError());
    }
    // The same picture as the game's renderer holds it, for a start without decoding.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    const fs::path pixels = outDir / (atlas.name + engine::pixel_file::kExtension);
    if (!argb || !engine::pixel_file::Write(pixels.string(), width, height,
                                            static_cast<const std::uint32_t*>(argb->pixels), argb->pitch)) {
        throw BuildError("atlas '" + atlas.name + "': cannot write " + pixels.string());
    }
    const nlohmann::json table = {
        {"image", atlas.name + ".png"}, {"width", width}, {"height", height}, {"frames", frames}};
    const fs::path jsonPath = outDir / (atlas.name + ".json");
    std::ofstream out(jsonPath);
    out << table.dump(1) << '\n';
    if (!out) throw BuildError("atlas '" + atlas.name + "': cannot write " + jsonPath.string());
    std::printf("atlas %s: %d sprites, %dx%d\n", atlas.name.c_str(), static_cast<int>(atlas.sprites.size()),
                width, height);
}

int Run(const fs::path& manifest, const fs::path& outDir) {
    std::vector<AtlasEntry> atlases = ReadManifest(manifest);
    const fs::path root = manifest.parent_path();
    for (AtlasEntry& atlas : atlases) {
        for (SpriteEntry& sprite : atlas.sprites) Rasterise(sprite, root, atlas.name);
    }
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error) throw BuildError(outDir.string() + ": cannot create the output folder: " + error.message());
    for (AtlasEntry& atlas : atlases) WriteAtlas(atlas, outDir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <manifest.json> <out_dir>\n", argv[0]);
        return 2;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "vf_atlas_builder: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    try {
        status = Run(argv[1], argv[2]);
    } catch (const BuildError& e) {
        std::fprintf(stderr, "vf_atlas_builder: %s: %s\n", argv[1], e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vf_atlas_builder: %s: unexpected error: %s\n", argv[1], e.what());
    }
    SDL_Quit();
    return status;
}
