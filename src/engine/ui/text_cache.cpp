#include "engine/ui/text_cache.h"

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
    const uint32_t version = slot.texture.version;
    slot = Slot{};
    slot.used = true;
    slot.texture.id = index + 1;
    slot.texture.version = version;  // keeps moving on, so a reused id never matches an old upload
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
    slot->pixels = {};
    free_.push_back(id - 1);
    released_.push_back(id);
}

const TextTexture* TextCache::Get(uint32_t id, const TextRasterKey& key) {
    Slot* slot = Find(id);
    if (!slot || !rasteriser_) return nullptr;
    if (!slot->rendered || !(slot->key == key)) {
        slot->key = key;
        slot->rendered = true;
        slot->ok = rasteriser_->Rasterise(key, slot->pixels);
        ++renderCount_;
        TextTexture& t = slot->texture;
        ++t.version;
        t.width = slot->ok ? slot->pixels.width : 0;
        t.height = slot->ok ? slot->pixels.height : 0;
        t.rgba = slot->ok && !slot->pixels.rgba.empty() ? slot->pixels.rgba.data() : nullptr;
    }
    return slot->ok ? &slot->texture : nullptr;
}

}  // namespace engine
