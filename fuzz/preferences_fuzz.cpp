// The preferences file. As a text: what decodes encodes to a text that decodes to the same entries,
// and encoding again gives the same text. As a file: the store opens on any bytes; a file it cannot
// use is copied aside byte for byte and stays in place until the next flush replaces it, and that
// flush writes a file that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "engine/preferences.h"
#include "engine/preferences_format.h"
#include "fuzz_check.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const vf::fuzz::TempFolder folder("vf-fuzz-prefs");
    return folder.path();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameEntries(const engine::PreferenceEntries& a, const engine::PreferenceEntries& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !engine::SamePreferenceValue(i->second, j->second)) return false;
    }
    return true;
}

bool StoreHolds(const engine::Preferences& prefs, const std::string& key, const engine::PreferenceValue& v) {
    if (!prefs.HasKey(key)) return false;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return prefs.GetInt(key, *i ^ 1) == *i;
    if (const auto* f = std::get_if<float>(&v)) {
        return engine::SamePreferenceValue(prefs.GetFloat(key, 1.5f), *f) ||
               engine::SamePreferenceValue(prefs.GetFloat(key, -2.5f), *f);
    }
    const std::string& s = std::get<std::string>(v);
    return prefs.GetString(key, s + "x") == s;
}

void CheckText(std::string_view text, engine::PreferenceEntries& decoded) {
    std::string error;
    if (!engine::DecodePreferences(text, decoded, error)) return;
    const std::string encoded = engine::EncodePreferences(decoded);
    engine::PreferenceEntries again;
    FUZZ_CHECK(engine::DecodePreferences(encoded, again, error));
    FUZZ_CHECK(SameEntries(decoded, again));
    FUZZ_CHECK(engine::EncodePreferences(again) == encoded);
}

void CheckFile(std::string_view text, const engine::PreferenceEntries& decoded) {
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    const fs::path path = Folder() / "preferences.json";
    std::ofstream(path, std::ios::binary) << text;

    engine::Preferences prefs(path.string());
    for (const auto& [key, value] : decoded) FUZZ_CHECK(StoreHolds(prefs, key, value));
    // The folder is writable, so a file the store cannot use is always copied aside.
    FUZZ_CHECK(prefs.damagedCopyPath().has_value() == !prefs.damageReason().empty());
    if (prefs.damagedCopyPath()) {
        FUZZ_CHECK(ReadFile(*prefs.damagedCopyPath()) == text);
        FUZZ_CHECK(ReadFile(path) == text);
    }

    prefs.SetInt("fuzz.flushed", 7);
    FUZZ_CHECK(prefs.Flush());
    engine::Preferences reopened(path.string());
    FUZZ_CHECK(reopened.damageReason().empty());
    FUZZ_CHECK(reopened.GetInt("fuzz.flushed") == 7);
    for (const auto& [key, value] : decoded) {
        if (key != "fuzz.flushed") FUZZ_CHECK(StoreHolds(reopened, key, value));
    }
    if (prefs.damagedCopyPath()) FUZZ_CHECK(ReadFile(*prefs.damagedCopyPath()) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceEntries decoded;
    CheckText(text, decoded);
    CheckFile(text, decoded);
    return 0;
}
