/*
 * Gives sound files stable numbers and decodes them through SDL_mixer, either at load or on first
 * use. Load maps a path to a number, Acquire turns the number into decoded data, and ReleaseAll
 * frees the data but keeps the entries, so a later Acquire decodes again. Pointers from Acquire
 * must not be used after ReleaseAll.
 */
#include "engine/mixer_asset_bank.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <system_error>

namespace engine {

std::uint32_t MixerAssetBank::Load(const std::string& path, bool decodeNow, const Log& log) {
    // Failures are remembered as 0, so a bad path is logged once and not tried again.
    if (auto found = m_byPath.find(path); found != m_byPath.end()) return found->second;

    Entry entry{path};
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        log(std::string("cannot load ") + KindName() + " '" + path + "': no such file");
        m_byPath.emplace(path, 0);
        return 0;
    }
    if (decodeNow && !DecodeEntry(entry, log)) {
        m_byPath.emplace(path, 0);
        return 0;
    }
    m_entries.push_back(std::move(entry));
    // Taken after the push, so numbers start at 1 and 0 is left to mean failure.
    const auto number = static_cast<std::uint32_t>(m_entries.size());
    m_byPath.emplace(path, number);
    return number;
}

void* MixerAssetBank::Acquire(std::uint32_t entry, const Log& log) {
    if (!Contains(entry)) return nullptr;
    Entry& slot = m_entries[entry - 1];
    // The broken flag stops a file that failed to decode from being retried and logged at each
    // call.
    if (slot.data == nullptr && !slot.broken) DecodeEntry(slot, log);
    return slot.data;
}

void MixerAssetBank::DecodeAll(const Log& log) {
    for (Entry& entry : m_entries) {
        if (entry.data == nullptr && !entry.broken) DecodeEntry(entry, log);
    }
}

void MixerAssetBank::ReleaseAll() {
    for (Entry& entry : m_entries) {
        Free(entry.data);
        entry.data = nullptr;
    }
}

bool MixerAssetBank::DecodeEntry(Entry& entry, const Log& log) const {
    entry.data = Decode(entry.path);
    if (entry.data != nullptr) return true;
    entry.broken = true;
    log(std::string("cannot load ") + KindName() + " '" + entry.path + "': " + Mix_GetError());
    return false;
}

void* MixerAssetBank::Decode(const std::string& path) const {
    // A chunk and a music object are different SDL_mixer types, so Free must branch on the same
    // kind.
    if (m_kind == Kind::Chunk) return Mix_LoadWAV(path.c_str());
    return Mix_LoadMUS(path.c_str());
}

void MixerAssetBank::Free(void* data) const {
    if (data == nullptr) return;
    if (m_kind == Kind::Chunk) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(data));
    } else {
        Mix_FreeMusic(static_cast<Mix_Music*>(data));
    }
}

}  // namespace engine
