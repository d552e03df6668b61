#include "engine/ui/text_cache.h"

#include <utility>

namespace engine {

uint32_t TextCache::Acquire() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot = Slot{};
    slot.used = true;
    slot.texture.id = index + 1;
    return index + 1;
}

TextCache::Slot* TextCache::Find(uint32_t id) {
    if (id == 0 || id > slots_.size()) return nullptr;
    Slot& slot = slots_[id - 1];
    return slot.used ? &slot : nullptr;
}

void TextCache::Release(uint32_t id) {
    Slot* slot = Find(id);
    if (!slot) return;
    slot->used = false;
    slot->shown = {};
    free_.push_back(id - 1);
    released_.push_back(id);
}

const TextTexture* TextCache::Get(uint32_t id, const TextRasterKey& key) {
    Slot* slot = Find(id);
    if (!slot || !rasteriser_) return nullptr;
    if (!slot->rendered || !(slot->shown.key == key)) {
        Change(*slot, key);
        slot->rendered = true;
        const Rendering& shown = slot->shown;
        TextTexture& t = slot->texture;
        t.version = shown.version;
        t.width = shown.ok ? shown.pixels.width : 0;
        t.height = shown.ok ? shown.pixels.height : 0;
        t.rgba = shown.ok && !shown.pixels.rgba.empty() ? shown.pixels.rgba.data() : nullptr;
    }
    return slot->shown.ok ? &slot->texture : nullptr;
}

void TextCache::Change(Slot& slot, const TextRasterKey& key) {
    ++changes_;
    Rendering& shown = slot.shown;
    const bool keepShown = slot.rendered && shown.ok && shown.pixels.rgba.size() <= kKeptMaxBytes;
    // Swapping moves the renderings and their storage around; nothing is copied or allocated.
    if (Kept* kept = FindKept(key)) {
        std::swap(shown, kept->rendering);
        kept->holds = keepShown;
        kept->lastUsed = changes_;
        if (!keepShown) kept->rendering = {};
        return;
    }
    if (keepShown) {
        Kept& place = KeepingPlace();
        std::swap(shown, place.rendering);
        place.holds = true;
        place.lastUsed = changes_;
    }
    // The slot renders into whatever storage it holds now.
    shown.key = key;
    shown.ok = rasteriser_->Rasterise(key, shown.pixels);
    shown.version = ++lastVersion_;
    ++renderCount_;
}

TextCache::Kept* TextCache::FindKept(const TextRasterKey& key) {
    for (Kept& kept : kept_) {
        if (kept.holds && kept.rendering.key == key) return &kept;
    }
    return nullptr;
}

// An empty place, else the one used longest ago.
TextCache::Kept& TextCache::KeepingPlace() {
    Kept* oldest = &kept_.front();
    for (Kept& kept : kept_) {
        if (!kept.holds) return kept;
        if (kept.lastUsed < oldest->lastUsed) oldest = &kept;
    }
    return *oldest;
}

}  // namespace engine
