// vf_atlas_builder: rasterises the SVG sprites named in an atlas manifest and packs them
// into one PNG per atlas, with a JSON frame table beside it.
//
//   vf_atlas_builder <manifest.json> <out_dir>
//
// SVG paths in the manifest are relative to the manifest's folder. Each sprite sits in
// its own cell with a 2 px border filled by extruding the sprite's edge pixels, so a
// sprite stretched or sampled with linear filtering shows no seam at its edges.
// Any content error names the atlas and sprite entry and ends with a non-zero exit.
//
// A sprite with "turns": N becomes N frames named <name>@0 .. <name>@N-1, frame i showing the
// picture turned counter-clockwise by i * 360 / N degrees about its pivot (rasterised turned from
// the SVG), so a spinning picture is drawn upright from the frame nearest its angle. Its optional
// "shadow" {"x", "y", "alpha"} lays the picture's silhouette in black at that alpha under each
// frame, x right and y down by that many pixels, so that picture and shadow are one copy.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
constexpr int kMaxTurns = 360;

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
    int turns = 0;  // 0: one upright frame
    int shadowX = 0;
    int shadowY = 0;
    double shadowAlpha = 0;  // 0: no shadow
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
    sprite.turns = FieldOr<int>(json, "turns", 0, where);
    if (sprite.turns < 0 || sprite.turns > kMaxTurns)
        throw BuildError(where + ": turns must lie in 0.." + std::to_string(kMaxTurns));
    if (json.contains("shadow")) {
        const auto shadow = Field<nlohmann::json>(json, "shadow", where);
        if (!shadow.is_object()) throw BuildError(where + ": 'shadow' must be an object");
        sprite.shadowX = Field<int>(shadow, "x", where + ", shadow");
        sprite.shadowY = Field<int>(shadow, "y", where + ", shadow");
        sprite.shadowAlpha = Field<double>(shadow, "alpha", where + ", shadow");
        if (sprite.shadowAlpha <= 0 || sprite.shadowAlpha > 1)
            throw BuildError(where + ": the shadow's alpha must lie in (0, 1]");
        if (sprite.turns == 0) throw BuildError(where + ": a shadow is laid only under turned frames");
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

SurfacePtr LoadSvgText(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (rw == nullptr) return nullptr;
    SurfacePtr loaded(width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The numbers of the root element's viewBox, or its width and height when it has none.
std::optional<std::array<double, 4>> ViewBox(const std::string& svg, std::size_t rootEnd) {
    const std::string root = svg.substr(0, rootEnd);
    const auto number = [&](const char* name) -> std::optional<double> {
        const std::size_t at = root.find(std::string(" ") + name + "=\"");
        if (at == std::string::npos) return std::nullopt;
        return std::strtod(root.c_str() + at + std::strlen(name) + 3, nullptr);
    };
    if (const std::size_t at = root.find(" viewBox=\""); at != std::string::npos) {
        std::istringstream numbers(root.substr(at + 10));
        std::array<double, 4> box{};
        for (double& value : box) {
            numbers >> value;
            if (numbers.peek() == ',') numbers.get();
        }
        if (numbers) return box;
    }
    const std::optional<double> width = number("width");
    const std::optional<double> height = number("height");
    if (!width || !height) return std::nullopt;
    return std::array<double, 4>{0, 0, *width, *height};
}

// The SVG with everything in it turned counter-clockwise on screen by `degrees` about the
// point at (pivotX, pivotY) of its view, pivotY counted from the bottom.
std::string TurnedSvg(const std::string& svg, double degrees, double pivotX, double pivotY,
                      const std::string& where) {
    const std::size_t root = svg.find("<svg");
    const std::size_t rootEnd = root == std::string::npos ? root : svg.find('>', root);
    const std::size_t close = svg.rfind("</svg>");
    const std::optional<std::array<double, 4>> box =
        rootEnd == std::string::npos ? std::nullopt : ViewBox(svg, rootEnd);
    if (close == std::string::npos || close < rootEnd || !box)
        throw BuildError(where + ": cannot find the SVG's root element and view to turn it");
    const double cx = (*box)[0] + pivotX * (*box)[2];
    const double cy = (*box)[1] + (1 - pivotY) * (*box)[3];
    std::ostringstream group;
    group.precision(9);
    group << "<g transform=\"rotate(" << -degrees << " " << cx << " " << cy << ")\">";
    return svg.substr(0, rootEnd + 1) + group.str() + svg.substr(rootEnd + 1, close - rootEnd - 1) + "</g>" +
           svg.substr(close);
}

// Rasterises one sprite at its atlas size. The SVG is scaled uniformly, so its own
// aspect ratio must match the requested one or the picture would be letterboxed.
std::string Rasterise(SpriteEntry& sprite, const fs::path& root, const std::string& atlas) {
    const std::string where = Where(atlas, sprite.name) + " (" + sprite.svg + ")";
    const fs::path file = root / sprite.svg;
    if (!fs::is_regular_file(file)) throw BuildError(where + ": SVG file not found");
    const std::string text = ReadText(file);
    SurfacePtr natural = LoadSvgText(text, 0, 0);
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
    sprite.pixels = LoadSvgText(text, sprite.width, sprite.height);
    if (!sprite.pixels) throw BuildError(where + ": cannot rasterise the SVG: " + SDL_GetError());
    if (sprite.pixels->w != sprite.width || sprite.pixels->h != sprite.height) {
        throw BuildError(where + ": rasteriser returned a surface of the wrong size");
    }
    return text;
}

std::uint32_t* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
}

// A picture turns within its own box: every pixel it has outside the largest circle about its
// pivot that fits in the box would be cut off in some frame.
void CheckTurnsInItsBox(const SpriteEntry& sprite, const std::string& where) {
    SDL_Surface* picture = sprite.pixels.get();
    const double cx = sprite.pivotX * sprite.width;
    const double cy = (1 - sprite.pivotY) * sprite.height;
    const double radius = std::min(std::min(cx, sprite.width - cx), std::min(cy, sprite.height - cy));
    for (int y = 0; y < picture->h; ++y) {
        const std::uint32_t* row = Row(picture, y);
        for (int x = 0; x < picture->w; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            if ((row[x] >> 24) != 0 && dx * dx + dy * dy > radius * radius) {
                throw BuildError(where + ": the picture reaches outside the circle it turns in, at pixel (" +
                                 std::to_string(x) + ", " + std::to_string(y) + ")");
            }
        }
    }
}

// The turned picture with its shadow below it, in a box grown by the shadow's offset.
SurfacePtr WithShadow(const SpriteEntry& sprite, SDL_Surface* picture) {
    const int width = picture->w + std::abs(sprite.shadowX);
    const int height = picture->h + std::abs(sprite.shadowY);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    const int pictureX = std::max(0, -sprite.shadowX);
    const int pictureY = std::max(0, -sprite.shadowY);
    const auto alphaAt = [&](int x, int y) -> double {
        if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) return 0;
        return static_cast<double>(Row(picture, y)[x] >> 24) / 255;
    };
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = Row(out.get(), y);
        for (int x = 0; x < width; ++x) {
            const int px = x - pictureX;
            const int py = y - pictureY;
            const double shadow = alphaAt(px - sprite.shadowX, py - sprite.shadowY) * sprite.shadowAlpha;
            const bool inside = px >= 0 && py >= 0 && px < picture->w && py < picture->h;
            const std::uint32_t pixel = inside ? Row(picture, py)[px] : 0;
            const double a = static_cast<double>(pixel >> 24) / 255;
            // The picture over black of the shadow's alpha (straight alpha).
            const double covered = a + shadow * (1 - a);
            if (covered <= 0) {
                row[x] = 0;
                continue;
            }
            const auto channel = [&](int shift) {
                const double value = static_cast<double>((pixel >> shift) & 0xff) * a / covered;
                return static_cast<std::uint32_t>(std::lround(value)) << shift;
            };
            // RGBA32 is R, G, B, A in memory: A in the top byte of the little-endian word.
            row[x] = channel(0) | channel(8) | channel(16) |
                     (static_cast<std::uint32_t>(std::lround(covered * 255)) << 24);
        }
    }
    return out;
}

// The frames of a turned sprite: <name>@i, each rasterised from the SVG turned by i steps.
std::vector<SpriteEntry> TurnedFrames(const SpriteEntry& sprite, const std::string& text,
                                      const std::string& where) {
    CheckTurnsInItsBox(sprite, where);
    std::vector<SpriteEntry> frames;
    for (int i = 0; i < sprite.turns; ++i) {
        const double degrees = 360.0 * i / sprite.turns;
        SurfacePtr turned = LoadSvgText(TurnedSvg(text, degrees, sprite.pivotX, sprite.pivotY, where),
                                        sprite.width, sprite.height);
        if (!turned || turned->w != sprite.width || turned->h != sprite.height)
            throw BuildError(where + ": cannot rasterise the turned SVG: " + SDL_GetError());
        SpriteEntry frame;
        frame.name = sprite.name + "@" + std::to_string(i);
        frame.svg = sprite.svg;
        frame.pixels = sprite.shadowAlpha > 0 ? WithShadow(sprite, turned.get()) : std::move(turned);
        if (!frame.pixels) throw BuildError(where + ": cannot lay the shadow: " + SDL_GetError());
        frame.width = frame.pixels->w;
        frame.height = frame.pixels->h;
        // The pivot stays on the same point of the picture, in the grown box.
        const double pictureX = std::max(0, -sprite.shadowX);
        const double pictureTop = std::max(0, -sprite.shadowY);
        const double scaleX = sprite.drawWidth / sprite.width;
        const double scaleY = sprite.drawHeight / sprite.height;
        frame.pivotX = (pictureX + sprite.pivotX * sprite.width) / frame.width;
        frame.pivotY = (frame.height - pictureTop - (1 - sprite.pivotY) * sprite.height) / frame.height;
        frame.drawWidth = frame.width * scaleX;
        frame.drawHeight = frame.height * scaleY;
        frames.push_back(std::move(frame));
    }
    return frames;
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

// Removes from the output folder the files of atlases the manifest no longer names, so that a
// build folder never keeps serving an atlas that was renamed or split.
void RemoveStaleAtlases(const std::vector<AtlasEntry>& atlases, const fs::path& outDir) {
    std::set<std::string> names;
    for (const AtlasEntry& atlas : atlases) names.insert(atlas.name);
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(outDir, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        const std::string extension = path.extension().string();
        const bool atlasFile = extension == ".json" || extension == ".png" || extension == ".pixels";
        if (atlasFile && !names.contains(path.stem().string())) stale.push_back(path);
    }
    for (const fs::path& path : stale) fs::remove(path, error);
}

int Run(const fs::path& manifest, const fs::path& outDir) {
    std::vector<AtlasEntry> atlases = ReadManifest(manifest);
    const fs::path root = manifest.parent_path();
    for (AtlasEntry& atlas : atlases) {
        std::vector<SpriteEntry> drawn;
        for (SpriteEntry& sprite : atlas.sprites) {
            const std::string text = Rasterise(sprite, root, atlas.name);
            if (sprite.turns == 0) {
                drawn.push_back(std::move(sprite));
                continue;
            }
            const std::string where = Where(atlas.name, sprite.name) + " (" + sprite.svg + ")";
            for (SpriteEntry& frame : TurnedFrames(sprite, text, where)) drawn.push_back(std::move(frame));
        }
        atlas.sprites = std::move(drawn);
    }
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error) throw BuildError(outDir.string() + ": cannot create the output folder: " + error.message());
    RemoveStaleAtlases(atlases, outDir);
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
