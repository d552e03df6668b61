// Atlases: their descriptions, and their pictures loaded and freed as the scenes need them.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/atlas_format.h"
#include "engine/pixel_file.h"
#include "engine/renderer.h"
#include "engine/renderer_state.h"
#include "engine/whole_file.h"

namespace engine {
namespace {

// Keeps atlas descriptions and atlas pictures apart, so that frames stay known while pictures come
// and go. Registration parses a description, reserves a texture slot without a picture and enters
// the frames as sprites that refer to that slot. Loading later fills the same slot from a pixel
// file or a decoded image, and freeing empties it again, so sprite frames and ids hold throughout.
// An atlas id is an index into the state's atlas list, and atlas and slot hold each other's index.
// An atlas has to be registered before its picture can be loaded, which LoadAtlases does in that
// order.
std::string PixelFilePath(const std::string& imagePath) {
    return std::filesystem::path(imagePath).replace_extension(pixel_file::kExtension).string();
}

// The picture from the pixel file beside `imagePath`, read straight into a new texture; null when
// there is no such file.
SDL_Texture* TextureFromPixelFile(detail::RendererState& s, const std::string& imagePath, int& width,
                                  int& height) {
    const std::string path = PixelFilePath(imagePath);
    // A false result here is no error: LoadPicture goes on to decode the image and then sets both
    // sizes from the decoded surface.
    if (!pixel_file::ReadSize(path, width, height)) return nullptr;
    const bool software = s.kind == RendererKind::Software;
    SDL_Texture* texture =
        SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888,
                          software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) return nullptr;
    bool read = false;
    if (software) {
        // A streaming texture can be locked, so the file is read directly into its memory with no
        // buffer between. SDL chooses the pitch, which may be more than width * 4, so it is passed
        // on to the reader.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            read = pixel_file::ReadPixels(path, width, height, pixels, pitch);
            SDL_UnlockTexture(texture);
        }
    } else {
        // A static texture cannot be locked, so the pixels pass through a buffer of four bytes
        // each. The cast comes first to make the whole product a size_t: 32768 x 32768 x 4 is
        // 4294967296, more than a 32-bit int holds.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        // The upload runs only after a complete read, because && stops at the first failure.
        read = pixel_file::ReadPixels(path, width, height, pixels.data(), width * 4) &&
               SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4) == 0;
    }
    // A texture that was not completely filled is given up, and LoadPicture then tries the image
    // itself.
    if (!read) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// The picture of `imagePath`: from its pixel file when there is one, else decoded.
SDL_Texture* LoadPicture(detail::RendererState& s, const std::string& imagePath, int& width, int& height) {
    if (SDL_Texture* texture = TextureFromPixelFile(s, imagePath, width, height)) return texture;
    SDL_Surface* surface = IMG_Load(imagePath.c_str());
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = detail::TextureFromSurface(s, surface);
    // The size is taken before the surface is freed, and also when no texture could be made; the
    // caller looks at the null texture first.
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return texture;
}

// Reads an atlas's picture into its slot; false (logged) when it cannot be read.
bool LoadAtlasPicture(detail::RendererState& s, detail::AtlasSlot& atlas) {
    detail::TextureSlot& slot = s.textures[static_cast<std::size_t>(atlas.texture)];
    // Loading twice costs nothing, so callers may ask for an atlas without knowing whether its
    // picture is present.
    if (slot.texture != nullptr) return true;
    if (s.renderer == nullptr) return false;
    int width = 0;
    int height = 0;
    SDL_Texture* texture = LoadPicture(s, slot.path, width, height);
    if (texture == nullptr) {
        detail::ReportError(s, "atlas %s: image %s cannot be loaded: %s", atlas.jsonPath.c_str(),
                            slot.path.c_str(), IMG_GetError());
        return false;
    }
    // The frames were checked against the size the description gives: on a smaller picture they
    // would be read from beyond its pixels.
    if (width < slot.width || height < slot.height) {
        detail::ReportError(s, "atlas %s: says %dx%d but %s is only %dx%d; not loaded",
                            atlas.jsonPath.c_str(), slot.width, slot.height, slot.path.c_str(), width,
                            height);
        SDL_DestroyTexture(texture);
        return false;
    }
    // A larger picture is accepted with a warning, since the frames still lie inside it. With
    // 1024x1024 described and 2048x1024 found, the slot records 2048x1024 below, and a later
    // reload is checked against that size.
    if (width != slot.width || height != slot.height) {
        SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "atlas %s: says %dx%d but %s is %dx%d", atlas.jsonPath.c_str(),
                    slot.width, slot.height, slot.path.c_str(), width, height);
    }
    // AddSlot sets the blend mode only for a texture it is given, and an atlas slot starts with
    // none, so it is set here on each load.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    slot.texture = texture;
    slot.width = width;
    slot.height = height;
    // Clearing the mark lets ReportUnloadedAtlas speak again if this picture is freed and then
    // drawn.
    atlas.reportedUnloaded = false;
    return true;
}

bool PictureExists(const std::string& imagePath) {
    // The error_code overloads turn a failed file check into false instead of an exception. Either
    // file is enough, as LoadPicture tries the pixel file first and the image second.
    std::error_code ec;
    return std::filesystem::is_regular_file(PixelFilePath(imagePath), ec) ||
           std::filesystem::is_regular_file(imagePath, ec);
}

// An atlas described by `jsonPath`, its frames known and its picture not loaded; invalid (logged)
// when the description cannot be read or its picture is nowhere to be found.
AtlasId RegisterAtlas(detail::RendererState& s, const std::string& jsonPath) {
    const auto known = std::find_if(s.atlases.begin(), s.atlases.end(),
                                    [&](const detail::AtlasSlot& a) { return a.jsonPath == jsonPath; });
    // Registering the same path again returns the first atlas and reads nothing. Paths are
    // compared as plain text, so two spellings of one file count as two atlases.
    if (known != s.atlases.end()) return {static_cast<int32_t>(known - s.atlases.begin())};
    const std::optional<std::string> text = ReadWholeFile(jsonPath);
    if (!text) {
        detail::ReportError(s, "renderer: cannot read atlas %s", jsonPath.c_str());
        return {};
    }
    const AtlasParseResult parsed = ParseAtlas(*text, jsonPath);
    for (const std::string& error : parsed.errors) detail::ReportError(s, "atlas %s", error.c_str());
    if (!parsed.ok) return {};
    const std::string imagePath =
        (std::filesystem::path(jsonPath).parent_path() / parsed.atlas.image).string();
    // The last check that can refuse the atlas comes before the state is changed, so a refused
    // description leaves no slot, sprite or atlas behind.
    if (!PictureExists(imagePath)) {
        detail::ReportError(s, "atlas %s: image %s cannot be loaded: no such file", jsonPath.c_str(),
                            imagePath.c_str());
        return {};
    }
    // The index is the place the atlas will take at push_back below; no atlas may be added in
    // between, or the slot would point to the wrong one.
    const auto index = static_cast<int32_t>(s.atlases.size());
    const int32_t slot =
        detail::AddSlot(s, nullptr, parsed.atlas.width, parsed.atlas.height, false, imagePath);
    s.textures[static_cast<std::size_t>(slot)].atlas = index;
    // With this entry LoadTexture on the same image path finds the atlas's slot. An entry already
    // there is kept, because emplace does not overwrite.
    s.texturesByPath.emplace(imagePath, slot);
    for (const AtlasFrameDesc& desc : parsed.atlas.frames) {
        const SpriteFrame frame{TextureId{slot}, desc.source, desc.pivot, desc.drawSize};
        // The first definition of a name wins: if two atlases both have a frame "coin", the sprite
        // stays with the one registered earlier, and the rest of the later atlas is still added.
        if (!s.sprites.emplace(desc.name, frame).second) {
            SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO,
                        "atlas %s: frame \"%s\" is already defined by an earlier atlas; kept that one",
                        jsonPath.c_str(), desc.name.c_str());
        }
    }
    s.atlases.push_back({jsonPath, std::filesystem::path(jsonPath).stem().string(), slot});
    return {index};
}

}  // namespace

namespace detail {

// Only the picture goes: slot, size, path and sprites stay, ready for LoadAtlasPicture. The
// variants belonging to the texture are destroyed before it, and the null pointer marks the slot
// as unloaded, so a second call does nothing.
void FreeAtlasPicture(RendererState& state, AtlasSlot& atlas) {
    TextureSlot& slot = state.textures[static_cast<std::size_t>(atlas.texture)];
    if (slot.texture == nullptr) return;
    DestroyVariantsOf(state, atlas.texture);
    SDL_DestroyTexture(slot.texture);
    slot.texture = nullptr;
}

void ReportUnloadedAtlas(RendererState& state, int32_t texture) {
    const TextureSlot* slot = state.SlotAt(texture);
    if (slot == nullptr || slot->atlas < 0) return;
    AtlasSlot& atlas = state.atlases[static_cast<std::size_t>(slot->atlas)];
    // One message for each unloading is enough; without the mark, a sprite drawn in every frame
    // would fill the log.
    if (atlas.reportedUnloaded) return;
    atlas.reportedUnloaded = true;
    ReportError(state, "renderer: a frame of the atlas %s was drawn while its picture is not loaded; skipped",
                atlas.jsonPath.c_str());
}

}  // namespace detail

AtlasId Renderer::LoadAtlas(const std::string& jsonPath) {
    // The result holds one id for each path, failures included, so front() is valid here.
    return LoadAtlases({&jsonPath, 1}).front();
}

std::vector<AtlasId> Renderer::LoadAtlases(std::span<const std::string> jsonPaths) {
    detail::RendererState& s = *m_state;
    std::vector<AtlasId> ids = RegisterAtlases(jsonPaths);
    for (AtlasId& id : ids) {
        // A failed picture makes only the returned id invalid. The atlas stays registered, so
        // FindAtlas still finds it and KeepOnlyAtlases can try the picture again. Ids keep the
        // order of the paths.
        if (id.IsValid() && !LoadAtlasPicture(s, s.atlases[static_cast<std::size_t>(id.index)])) id = {};
    }
    return ids;
}

std::vector<AtlasId> Renderer::RegisterAtlases(std::span<const std::string> jsonPaths) {
    std::vector<AtlasId> ids;
    ids.reserve(jsonPaths.size());
    for (const std::string& jsonPath : jsonPaths) ids.push_back(RegisterAtlas(*m_state, jsonPath));
    return ids;
}

bool Renderer::KeepOnlyAtlases(std::span<const AtlasId> atlases) {
    detail::RendererState& s = *m_state;
    // Ids that match no registered atlas, such as negative ones, are simply ignored.
    const auto wanted = [&](std::size_t index) {
        return std::any_of(atlases.begin(), atlases.end(),
                           [&](AtlasId id) { return id.index == static_cast<int32_t>(index); });
    };
    // Freed first, so that the pictures of two scenes are never held side by side.
    for (std::size_t i = 0; i < s.atlases.size(); ++i) {
        if (!wanted(i)) detail::FreeAtlasPicture(s, s.atlases[i]);
    }
    bool all = true;
    for (std::size_t i = 0; i < s.atlases.size(); ++i) {
        // The load stands left of && so that it runs even after an earlier one failed; the other
        // way round, one bad picture would keep the rest from loading.
        if (wanted(i)) all = LoadAtlasPicture(s, s.atlases[i]) && all;
    }
    return all;
}

std::vector<AtlasId> Renderer::Atlases() const {
    std::vector<AtlasId> ids;
    for (std::size_t i = 0; i < m_state->atlases.size(); ++i) ids.push_back({static_cast<int32_t>(i)});
    return ids;
}

// The name is the description's file name without folder and extension: "ui/icons.json" is found
// as "icons". When two folders hold the same file name, the atlas registered first is returned.
AtlasId Renderer::FindAtlas(std::string_view name) const {
    const auto& atlases = m_state->atlases;
    const auto it = std::find_if(atlases.begin(), atlases.end(),
                                 [&](const detail::AtlasSlot& a) { return a.name == name; });
    return it == atlases.end() ? AtlasId{} : AtlasId{static_cast<int32_t>(it - atlases.begin())};
}

// The sprite's texture index is matched with each atlas's slot, which works without the picture
// too. The view points at the name stored in the atlas list, so use it before registering more
// atlases. It is empty for an unknown sprite or one outside the atlases.
std::string_view Renderer::AtlasOfSprite(std::string_view sprite) const {
    const SpriteFrame* frame = FindSprite(sprite);
    if (frame == nullptr) return {};
    for (const detail::AtlasSlot& atlas : m_state->atlases) {
        if (atlas.texture == frame->texture.index) return atlas.name;
    }
    return {};
}

bool Renderer::IsAtlasLoaded(AtlasId atlas) const {
    const detail::RendererState& s = *m_state;
    if (atlas.index < 0 || static_cast<std::size_t>(atlas.index) >= s.atlases.size()) return false;
    return s.TextureAt(s.atlases[static_cast<std::size_t>(atlas.index)].texture) != nullptr;
}

}  // namespace engine
