#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/preferences_format.h"

namespace engine {

// The key-value preferences store: ints (int32), floats and UTF-8 texts kept in one file.
//
// Reads return the given default for a key that is absent or holds another type. A key holds
// one type; setting it with another type replaces the old value. Changes stay in memory until
// Flush(), which writes the file only when something changed, crash-safely (see
// WriteFileAtomically), and keeps every value in memory when it fails so a later Flush can
// retry. Keys and texts are UTF-8; invalid byte sequences are replaced by U+FFFD on the way in,
// so what is read back is what the file holds.
//
// File format (JSON, written with sorted keys):
//   {"version": 1,
//    "entries": {"<key>": {"t": "i", "v": <integer in int32 range>},
//                "<key>": {"t": "f", "v": <number> | "inf" | "-inf" | "nan"},
//                "<key>": {"t": "s", "v": "<text>"}}}
// Finite floats are written with enough digits to read back bit for bit; NaN reads back as
// the quiet NaN.
//
// Loading: a missing file is an empty store. A file that cannot be parsed, has the wrong shape
// or is larger than kMaxFileBytes is damaged: it is copied aside to "<path>.damaged-<unix time>"
// (with a "-N" suffix when that name is taken; an earlier copy is never overwritten), the store
// starts empty, and the damaged original stays until the next successful Flush replaces it. An
// entry whose value does not read (wrong type, out of range) costs that entry alone: the file is
// copied aside the same way and every other entry is kept. If the
// copy cannot be made, Flush keeps trying it and refuses to overwrite the original until it
// succeeds. A temporary file left by an interrupted Flush is deleted; the file it was meant to
// replace loads as usual.
//
// Read-only (for tools that look at a folder another process may be using): the file is read as
// it stands; nothing is deleted, copied or written, and Flush refuses.
//
// Not thread-safe: one owner on the main thread.
class Preferences {
public:
    enum class Access { ReadWrite, ReadOnly };
    // A sane upper bound: the game's own file is a few kilobytes.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    explicit Preferences(std::string filePath, Access access = Access::ReadWrite);

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // The value under `key` whatever its type; null when absent.
    const PreferenceValue* GetValue(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store if it changed since the last successful write. Returns false on I/O
    // failure (see lastError()); the values in memory are kept either way.
    bool Flush();

    const std::string& path() const { return m_Path; }
    // Where the damaged file found at load was copied; empty when the file loaded cleanly, was
    // missing, or the copy could not be made (yet), e.g. because a folder stands at path().
    const std::optional<std::string>& damagedCopyPath() const { return m_DamagedCopyPath; }
    // Why the file found at load was not used (or only in part), naming the file and the entries;
    // empty when it loaded cleanly.
    const std::string& damageReason() const { return m_DamageReason; }
    // True when nothing of the file could be used; false when only some entries were left out.
    bool isWholeFileDamaged() const { return m_IsWholeFileDamaged; }
    // The message of the last failed Flush; empty after a successful one.
    const std::string& lastError() const { return m_LastError; }

private:
    void Load();
    bool SetAsideDamaged();
    void MarkDamaged(bool readOnly, const char* outcome);
    void Store(std::string_view key, PreferenceValue value);
    PreferenceEntries::const_iterator Find(std::string_view key) const;

    std::string m_Path;
    Access m_Access = Access::ReadWrite;
    PreferenceEntries m_Entries;
    bool m_Changed = false;
    bool m_DamagedOriginalUnsaved = false;
    std::optional<std::string> m_DamagedCopyPath;
    std::string m_DamageReason;
    bool m_IsWholeFileDamaged = false;
    std::string m_LastError;
};

}  // namespace engine
