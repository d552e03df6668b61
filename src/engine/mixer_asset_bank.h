#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Sound files loaded through SDL_mixer, one entry per path, either as effect chunks
// (Mix_LoadWAV) or as streamed music (Mix_LoadMUS).
//
// An entry outlives the mixer device: while no device is open (headless, device lost) an
// entry is "pending", it knows its path and whether the file exists but holds no decoded
// data; it is decoded once a device is open. Entry numbers (index + 1) never change, so
// ids given to the game stay valid across device loss. Decoded data is handed out as an
// opaque pointer that the owner casts back to Mix_Chunk or Mix_Music.
class MixerAssetBank {
public:
    enum class Kind { Chunk, Music };
    using Log = std::function<void(const std::string&)>;

    explicit MixerAssetBank(Kind kind) : m_kind(kind) {}
    ~MixerAssetBank() { ReleaseAll(); }
    MixerAssetBank(const MixerAssetBank&) = delete;
    MixerAssetBank& operator=(const MixerAssetBank&) = delete;

    // Entry number for `path` (0 on failure, after one message naming the file). The same
    // path gives the same answer every time, without touching the file again. With
    // `decodeNow` the mixer must be open and the file is decoded at once; without it only
    // the file's existence is checked.
    std::uint32_t Load(const std::string& path, bool decodeNow, const Log& log);

    bool Contains(std::uint32_t entry) const { return entry != 0 && entry <= m_entries.size(); }

    // Decoded data of an entry, decoding a pending one on the way (the mixer must be open).
    // Null for an unknown entry or one whose file could not be decoded.
    void* Acquire(std::uint32_t entry, const Log& log);

    // Decodes every pending entry (the mixer must be open).
    void DecodeAll(const Log& log);

    // Frees all decoded data; entries become pending again.
    void ReleaseAll();

private:
    struct Entry {
        std::string path;
        void* data = nullptr;
        bool broken = false;  // decoding failed once; not tried again
    };

    void* Decode(const std::string& path) const;
    void Free(void* data) const;
    bool DecodeEntry(Entry& entry, const Log& log) const;
    const char* KindName() const { return m_kind == Kind::Chunk ? "sound clip" : "music"; }

    Kind m_kind;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::uint32_t> m_byPath;  // 0 records a failed path
};

}  // namespace engine
