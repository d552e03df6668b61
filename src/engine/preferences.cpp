#include "engine/preferences.h"

#include <SDL_log.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/utf8.h"
#include "engine/whole_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string UnixTimeNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// A name next to `path` for a copy of its damaged content that no earlier copy holds.
std::optional<std::string> FreeDamagedCopyName(const std::string& path) {
    const std::string base = path + ".damaged-" + UnixTimeNow();
    for (int n = 0; n < 1000; ++n) {
        std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(name, ec) && !ec) return name;
    }
    return std::nullopt;
}

std::string ValidKey(std::string_view key) {
    return IsValidUtf8(key) ? std::string(key) : ToValidUtf8(key);
}

}  // namespace

Preferences::Preferences(std::string filePath, Access access)
    : m_Path(std::move(filePath)), m_Access(access) {
    Load();
}

void Preferences::Load() {
    const bool readOnly = m_Access == Access::ReadOnly;
    std::error_code ec;
    // Left by an interrupted Flush: never the live copy.
    if (!readOnly) fs::remove(TemporaryPathFor(m_Path), ec);

    const fs::file_status status = fs::status(m_Path, ec);
    if (status.type() == fs::file_type::not_found) return;  // first start: an empty store
    if (!ec && !fs::is_regular_file(status)) {
        // Nothing of ours to keep; Flush fails until whatever stands there is moved away.
        m_DamageReason = "preferences file '" + m_Path + "' is not a regular file";
        m_IsWholeFileDamaged = true;
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s; starting with defaults", m_DamageReason.c_str());
        return;
    }

    std::string error = "the file cannot be read";
    std::vector<std::string> skipped;
    const auto size = fs::file_size(m_Path, ec);
    if (!ec && size > kMaxFileBytes) {
        error = "it is " + std::to_string(size) + " bytes, more than a preferences file can be (" +
                std::to_string(kMaxFileBytes) + ")";
    } else if (const std::optional<std::string> text = ReadWholeFile(m_Path);
               text && DecodePreferences(*text, m_Entries, error, &skipped)) {
        if (skipped.empty()) return;
        // The entries that read are kept; the file as found is copied aside for the rest.
        m_DamageReason = "preferences file '" + m_Path + "' has entries that do not read: ";
        for (size_t i = 0; i < skipped.size(); ++i) m_DamageReason += (i ? "; " : "") + skipped[i];
        MarkDamaged(readOnly, "leaving those entries out");
        return;
    }
    m_Entries.clear();
    m_DamageReason = "preferences file '" + m_Path + "' is damaged: " + error;
    m_IsWholeFileDamaged = true;
    MarkDamaged(readOnly, "starting with defaults");
}

// The damaged original is copied aside now if it can be, and replaced by the first Flush; a
// read-only store leaves it be.
void Preferences::MarkDamaged(bool readOnly, const char* outcome) {
    if (readOnly) return;
    m_DamagedOriginalUnsaved = true;
    m_Changed = true;  // the first Flush replaces the damaged file with a good one
    SetAsideDamaged();
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s; %s (copy: %s)", m_DamageReason.c_str(), outcome,
                m_DamagedCopyPath ? m_DamagedCopyPath->c_str() : "not made yet");
}

bool Preferences::SetAsideDamaged() {
    std::error_code ec;
    if (!fs::exists(m_Path, ec) && !ec) {  // gone meanwhile: nothing left to keep
        m_DamagedOriginalUnsaved = false;
        return true;
    }
    // Copied by the file system, not through memory: the file may be too large to read.
    const std::optional<std::string> name = FreeDamagedCopyName(m_Path);
    if (!name) return false;
    const std::string partial = *name + ".part";
    // A signal that arrives during the copy interrupts it: it is then made again, as a write is.
    do {
        ec.clear();
        fs::copy_file(m_Path, partial, fs::copy_options::overwrite_existing, ec);
    } while (ec == std::errc::interrupted);
    if (!ec) fs::rename(partial, *name, ec);
    if (ec) {
        fs::remove(partial, ec);
        return false;
    }
    m_DamagedCopyPath = *name;
    m_DamagedOriginalUnsaved = false;
    return true;
}

PreferenceEntries::const_iterator Preferences::Find(std::string_view key) const {
    if (IsValidUtf8(key)) return m_Entries.find(key);
    return m_Entries.find(ToValidUtf8(key));
}

void Preferences::Store(std::string_view key, PreferenceValue value) {
    auto [it, inserted] = m_Entries.try_emplace(ValidKey(key), value);
    if (!inserted) {
        if (SamePreferenceValue(it->second, value)) return;
        it->second = std::move(value);
    }
    m_Changed = true;
}

int Preferences::GetInt(std::string_view key, int def) const {
    const auto it = Find(key);
    if (it == m_Entries.end()) return def;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : def;
}

float Preferences::GetFloat(std::string_view key, float def) const {
    const auto it = Find(key);
    if (it == m_Entries.end()) return def;
    const auto* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : def;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    const auto it = Find(key);
    if (it == m_Entries.end()) return std::string(def);
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(def);
}

void Preferences::SetInt(std::string_view key, int value) {
    Store(key, static_cast<std::int32_t>(value));
}

void Preferences::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(key, IsValidUtf8(value) ? std::string(value) : ToValidUtf8(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return Find(key) != m_Entries.end();
}

const PreferenceValue* Preferences::GetValue(std::string_view key) const {
    const auto it = Find(key);
    return it == m_Entries.end() ? nullptr : &it->second;
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = Find(key);
    if (it == m_Entries.end()) return;
    m_Entries.erase(it);
    m_Changed = true;
}

void Preferences::DeleteAll() {
    if (m_Entries.empty()) return;
    m_Entries.clear();
    m_Changed = true;
}

bool Preferences::Flush() {
    if (!m_Changed) return true;
    if (m_Access == Access::ReadOnly) {
        m_LastError = "'" + m_Path + "' is open for reading only";
        return false;
    }
    if (m_DamagedOriginalUnsaved && !SetAsideDamaged()) {
        m_LastError = "the damaged file '" + m_Path + "' could not be copied aside, so it is not replaced";
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(m_Path, EncodePreferences(m_Entries), &error)) {
        m_LastError = std::move(error);
        return false;
    }
    m_Changed = false;
    m_LastError.clear();
    return true;
}

}  // namespace engine
