/*
 * Gives each text a slot and hands out its rendering, calling the rasteriser only when the key is
 * new to that slot and neither warmed nor kept. Get compares the key with what the slot shows; on
 * a difference Change tries the warmed renderings, then the kept ones, and renders last. Warmed
 * renderings are shared by index, while kept ones move between a slot and the kept list by
 * swapping, so a rendering keeps its version wherever it goes.
 */
#include "engine/ui/text_cache.h"

#include <algorithm>
#include <utility>

namespace engine {

// Ids are slot indices plus one: the slot freed last is reused first, under the id it had, and the
// render side learns of the release in between.
uint32_t TextCache::Acquire() {
    const SlotId slotId = slots_.Insert(Slot{});
    const uint32_t id = slotId.index + 1;
    slots_.At(slotId.index).texture.id = id;
    return id;
}

TextCache::Slot* TextCache::Find(uint32_t id) {
    // Id 0 is tested first, since 0 - 1 would wrap round to the largest index.
    return id != 0 && slots_.IsLive(id - 1) ? &slots_.At(id - 1) : nullptr;
}

const TextCache::Rendering& TextCache::Shown(const Slot& slot) const {
    return slot.warmed >= 0 ? warmed_[static_cast<std::size_t>(slot.warmed)].rendering : slot.shown;
}

void TextCache::Release(uint32_t id) {
    Slot* slot = Find(id);
    if (!slot) return;
    // Done while the id is still this slot's: a later Acquire may hand out the same id, and would
    // inherit any warmed places left under it.
    ForgetWarmed(id);
    slots_.Erase(slots_.IdAt(id - 1));
    released_.push_back(id);
}

const TextTexture* TextCache::Get(uint32_t id, const TextRasterKey& key) {
    Slot* slot = Find(id);
    if (!slot || !rasteriser_) return nullptr;
    // The flag is needed besides the key: a fresh slot holds a default key, which could equal the
    // one asked for although nothing was rendered.
    if (!slot->rendered || !(Shown(*slot).key == key)) {
        Change(*slot, key);
        // Set after a failure too, so a key that cannot be rendered is not tried again on each
        // call.
        slot->rendered = true;
        const Rendering& shown = Shown(*slot);
        TextTexture& t = slot->texture;
        t.version = shown.version;
        t.width = shown.ok ? shown.pixels.width : 0;
        t.height = shown.ok ? shown.pixels.height : 0;
        t.rgba = shown.ok && !shown.pixels.rgba.empty() ? shown.pixels.rgba.data() : nullptr;
    }
    return Shown(*slot).ok ? &slot->texture : nullptr;
}

void TextCache::Change(Slot& slot, const TextRasterKey& key) {
    // Serves as the clock for lastUsed, so it moves on before any place is stamped.
    ++changes_;
    // The size limit lets through 65536 bytes, for instance 256 by 64 pixels at 4 bytes each.
    Rendering& shown = slot.shown;
    // A warmed rendering the slot showed stays where it is; only the slot's own is kept aside.
    const bool keepShown =
        slot.rendered && slot.warmed < 0 && shown.ok && shown.pixels.rgba.size() <= kKeptMaxBytes;
    const int warmed = FindWarmed(key);
    // Swapping moves the renderings and their storage around; nothing is copied or allocated.
    if (Kept* kept = warmed < 0 ? FindKept(key) : nullptr) {
        // A counter going 1, 2, 1 ends here: the slot takes back 1 with its old version, and 2
        // goes into the place 1 came from.
        std::swap(shown, kept->rendering);
        kept->holds = keepShown;
        kept->lastUsed = changes_;
        if (!keepShown) kept->rendering = {};
        slot.warmed = -1;
        return;
    }
    if (keepShown) {
        Kept& place = KeepingPlace();
        std::swap(shown, place.rendering);
        place.holds = true;
        place.lastUsed = changes_;
    }
    slot.warmed = warmed;
    if (warmed >= 0) {
        RenderWarmed(warmed_[static_cast<std::size_t>(warmed)]);
        if (!keepShown) shown = {};  // the slot's own rendering is not needed while it shows one warmed
        return;
    }
    // The slot renders into whatever storage it holds now.
    Render(shown, key);
}

void TextCache::Render(Rendering& rendering, const TextRasterKey& key) {
    rendering.key = key;
    rendering.ok = rasteriser_->Rasterise(key, rendering.pixels);
    // Counts up before use, so the first rendering gets version 1 and a default texture's 0 stays
    // apart from it.
    rendering.version = ++lastVersion_;
    ++renderCount_;
}

void TextCache::Warm(uint32_t owner, const TextRasterKey& key) {
    if (!Find(owner) || FindWarmed(key) >= 0) return;
    // Places are emptied and reused but not erased, because slots refer to them by index.
    auto place = std::find_if(warmed_.begin(), warmed_.end(), [](const Warmed& w) { return w.owner == 0; });
    if (place == warmed_.end()) place = warmed_.emplace(warmed_.end());
    place->rendering.key = key;
    place->owner = owner;
}

void TextCache::RenderWarmed() {
    for (Warmed& warmed : warmed_) {
        if (warmed.owner != 0) RenderWarmed(warmed);
    }
}

void TextCache::RenderWarmed(Warmed& warmed) {
    // Without a rasteriser the place stays unrendered, and a later call tries again.
    if (warmed.rendered || !rasteriser_) return;
    // Copied because Render assigns its key argument into the same rendering this one lives in.
    const TextRasterKey key = warmed.rendering.key;
    Render(warmed.rendering, key);
    warmed.rendered = true;
    const RasterisedText& pixels = warmed.rendering.pixels;
    const bool ok = warmed.rendering.ok && !pixels.rgba.empty();
    warmed.texture = {0, warmed.rendering.version, ok ? pixels.width : 0, ok ? pixels.height : 0,
                      ok ? pixels.rgba.data() : nullptr};
    ++warmedChanges_;
}

void TextCache::ForgetWarmed(uint32_t owner) {
    // 0 marks empty places, so it must not be matched as an owner.
    if (owner == 0) return;
    for (std::size_t place = 0; place < warmed_.size(); ++place) {
        if (warmed_[place].owner != owner) continue;
        // Other slots than the owner's may show this place, so the search covers them all;
        // clearing `rendered` makes their next Get choose again.
        for (uint32_t index = 0; index < slots_.slotCount(); ++index) {
            Slot& slot = slots_.At(index);
            if (slot.warmed != static_cast<int>(place)) continue;
            slot.warmed = -1;
            slot.rendered = false;
            slot.texture.rgba = nullptr;
        }
        // A place not rendered yet gave null from WarmedAt, so letting it go changes nothing for
        // the render side.
        if (warmed_[place].rendered) ++warmedChanges_;
        warmed_[place] = {};
    }
}

const TextTexture* TextCache::WarmedAt(std::size_t place) const {
    if (place >= warmed_.size()) return nullptr;
    const Warmed& warmed = warmed_[place];
    return warmed.owner != 0 && warmed.texture.rgba ? &warmed.texture : nullptr;
}

int TextCache::FindWarmed(const TextRasterKey& key) const {
    for (std::size_t place = 0; place < warmed_.size(); ++place) {
        const Warmed& warmed = warmed_[place];
        if (warmed.owner != 0 && warmed.rendering.key == key) return static_cast<int>(place);
    }
    return -1;
}

TextCache::Kept* TextCache::FindKept(const TextRasterKey& key) {
    for (Kept& kept : kept_) {
        if (kept.holds && kept.rendering.key == key) return &kept;
    }
    return nullptr;
}

// An empty place, else the one used longest ago.
TextCache::Kept& TextCache::KeepingPlace() {
    // Relies on kept_ having at least one place; it is created with kKeptRenderings of them.
    Kept* oldest = &kept_.front();
    for (Kept& kept : kept_) {
        if (!kept.holds) return kept;
        if (kept.lastUsed < oldest->lastUsed) oldest = &kept;
    }
    return *oldest;
}

}  // namespace engine
