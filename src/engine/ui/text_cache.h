#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/slot_map.h"
#include "engine/ui/text_rasteriser.h"
#include "engine/ui/text_style.h"

namespace engine {

// A rendered text as the draw sink sees it. The id names a slot for the text's life; the version
// names the rendering (unique among all slots), so the render side uploads a texture only when
// it changed, and may keep the textures of recent versions for a text that comes back to one.
struct TextTexture {
    uint32_t id = 0;  // 0 is none
    uint32_t version = 0;
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;  // width * height * 4 bytes, valid until the next re-rendering
};

// Keeps each text's last rendering and renders again only when the text's key changes. The last
// few small renderings a text moved away from are kept too, for any slot: a text that goes back
// to one of them (a counter's values, a float's few messages) takes it without rendering. Counts
// the renderings so tests and benchmarks can tell that an unchanged text is never rendered twice.
//
// A text can also be warmed: named while a scene is set up, rendered ahead of its first showing
// (at the start of the next UI pass, or when first asked for), and held until its owner lets it
// go. Any slot whose key is a warmed one shows that rendering, shared and never rendered again; a
// warmed rendering is not one of the few kept ones, so no other text's changes push it out.
class TextCache {
public:
    static constexpr std::size_t kKeptRenderings = 16;
    static constexpr std::size_t kKeptMaxBytes = std::size_t{64} << 10;  // each

    void SetRasteriser(TextRasteriser* rasteriser) { rasteriser_ = rasteriser; }
    TextRasteriser* rasteriser() const { return rasteriser_; }

    uint32_t Acquire();
    // The slot is freed; its id is reported once through TakeReleased so the render side can drop
    // its texture.
    void Release(uint32_t id);
    // The rendering of `key` in slot `id`, rendered now only when the key differs from the slot's
    // last one. Null without a rasteriser, for an unknown id or when rendering failed.
    const TextTexture* Get(uint32_t id, const TextRasterKey& key);

    // Holds a rendering of `key` for `owner`, a slot id, until ForgetWarmed(owner) or the owner's
    // release; it is rendered by RenderWarmed (or when a slot asks for the key first). A key warmed
    // already stays with its first owner.
    void Warm(uint32_t owner, const TextRasterKey& key);
    // Renders the warmed keys not rendered yet: the UI pass does this before it draws.
    void RenderWarmed();
    // Lets go of the owner's warmed renderings; slots showing one render again when next asked.
    void ForgetWarmed(uint32_t owner);
    // The warmed renderings held now, by place (id 0; null for an empty place or one not rendered
    // yet), for the render side to prepare their textures. warmedChanges() moves on whenever one
    // is rendered or let go.
    std::size_t warmedPlaces() const { return warmed_.size(); }
    const TextTexture* WarmedAt(std::size_t place) const;
    uint64_t warmedChanges() const { return warmedChanges_; }

    uint64_t renderCount() const { return renderCount_; }
    // Ids released since the last call.
    const std::vector<uint32_t>& released() const { return released_; }
    void ClearReleased() { released_.clear(); }

private:
    // A rendering of a key: what a slot shows, or one kept aside.
    struct Rendering {
        TextRasterKey key;
        RasterisedText pixels;
        uint32_t version = 0;
        bool ok = false;
    };
    struct Slot {
        Rendering shown;  // the slot's own rendering, unless it shows a warmed one
        TextTexture texture;
        int warmed = -1;  // the place of the warmed rendering it shows
        bool rendered = false;
    };
    struct Warmed {
        Rendering rendering;
        TextTexture texture;
        uint32_t owner = 0;  // 0: an empty place
        bool rendered = false;
    };
    struct Kept {
        Rendering rendering;
        uint64_t lastUsed = 0;
        bool holds = false;
    };
    Slot* Find(uint32_t id);
    const Rendering& Shown(const Slot& slot) const;
    // Gives the slot a rendering of `key`: a kept one, else a new one.
    void Change(Slot& slot, const TextRasterKey& key);
    Kept* FindKept(const TextRasterKey& key);
    Kept& KeepingPlace();
    int FindWarmed(const TextRasterKey& key) const;
    void RenderWarmed(Warmed& warmed);
    // Renders into the rendering's own storage.
    void Render(Rendering& rendering, const TextRasterKey& key);

    TextRasteriser* rasteriser_ = nullptr;
    SlotMap<Slot> slots_;
    std::vector<uint32_t> released_;
    uint64_t renderCount_ = 0;
    uint32_t lastVersion_ = 0;
    uint64_t changes_ = 0;
    std::vector<Kept> kept_ = std::vector<Kept>(kKeptRenderings);
    std::vector<Warmed> warmed_;
    uint64_t warmedChanges_ = 0;
};

}  // namespace engine
