/*
 * Moves the player record between a data folder's preferences file and plain JSON for the command
 * line. RunSaveInspector chooses the direction: decoding opens the preferences read-only, while
 * encoding first takes the folder's lock and keeps it until the write is over. Both directions use
 * the same key and the same cipher settings, so what one stores the other can read. Each failing
 * exit prints its reason on stderr first, which leaves `out` to the record's text alone.
 */
#include "app/save_inspector.h"

#include <filesystem>
#include <iostream>
#include <iterator>

#include "data/player_record.h"
#include "data/save_cipher.h"
#include "data/save_cipher_settings.h"
#include "engine/preferences.h"
#include "platform/data_folder_lock.h"

namespace vf {
namespace {

constexpr std::string_view valSaveDataID = "THE_Data";

void Complain(const std::string& message) {
    std::cerr << "vinefall save: " << message << '\n';
}

}  // namespace

int DecodeSave(const std::string& prefsPath, std::ostream& out) {
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(prefsPath, ec)) {
        Complain("no preferences file at '" + prefsPath + "'");
        return kSaveInspectorBadPreferences;
    }
    // Read as it stands: the game may be running on the same folder.
    const engine::Preferences prefs(prefsPath, engine::Preferences::Access::ReadOnly);
    // Damage to a part of the file is reported and decoding goes on, since the record itself may
    // be whole; only damage to the entire file ends it here.
    if (!prefs.damageReason().empty()) {
        Complain(prefs.damageReason());
        if (prefs.isWholeFileDamaged()) return kSaveInspectorBadPreferences;
    }
    // An absent key and a stored empty text both come back as "", so they share the no-record
    // exit.
    const std::string stored = prefs.GetString(valSaveDataID, "");
    if (stored.empty()) {
        Complain("'" + prefsPath + "' holds no player record (\"THE_Data\")");
        return kSaveInspectorNoRecord;
    }
    SaveCipher cipher{SaveCipherSettings::Default()};
    const auto plain = cipher.AESDecrypt(stored);
    if (!plain) {
        Complain(std::string("the stored record cannot be deciphered with this build's settings (") +
                 CipherErrorName(plain.Error()) + ")");
        return kSaveInspectorBadRecord;
    }
    // Printed before it is checked, so a deciphered text that fails the parsing below can still be
    // looked at.
    out << plain.Value() << '\n';
    const auto read = ReadPlayerRecordKeys(plain.Value(), 0);
    if (!read) {
        Complain("the deciphered text is not a player record: " + read.Error().ToString());
        return kSaveInspectorBadRecord;
    }
    for (const RecordError& problem : read.Value().problems) Complain("the record's " + problem.ToString());
    // Problems with single keys do not hold back the text, but they do turn the exit code to 3.
    return read.Value().problems.empty() ? kSaveInspectorOk : kSaveInspectorBadRecord;
}

int EncodeSave(const std::string& prefsPath, std::istream& json) {
    const std::string text{std::istreambuf_iterator<char>(json), std::istreambuf_iterator<char>()};
    // Missing keys take the defaults the game itself starts with (only the first character owned).
    const auto record = ReadPlayerRecord(text, 0);
    if (!record) {
        Complain("the input is not a player record: " + record.Error().ToString());
        return kSaveInspectorBadRecord;
    }
    // Checked before the preferences are opened, so a bad flag ends the call with the file
    // untouched.
    for (const char16_t flag : record.Value().characterSkinHave) {
        if (flag != PlayerRecord::valSkinHaveChar && flag != PlayerRecord::valSkinNotHaveChar) {
            Complain("\"CharacterSkinHave\" may hold only 'y' (owned) and 'n' (not owned)");
            return kSaveInspectorBadRecord;
        }
    }

    engine::Preferences prefs(prefsPath);
    if (!prefs.damageReason().empty()) {
        // Writing would replace the damaged file; leave it for a person to look at.
        Complain(prefs.damageReason());
        return kSaveInspectorBadPreferences;
    }
    SaveCipher cipher{SaveCipherSettings::Default()};
    // The parsed record is written out anew rather than the input text, so the input's whitespace
    // is gone and missing keys are stored with their defaults.
    prefs.SetString(valSaveDataID, cipher.AESEncrypt(WritePlayerRecord(record.Value())));
    if (!prefs.Flush()) {
        Complain(prefs.lastError());
        return kSaveInspectorWriteFailed;
    }
    return kSaveInspectorOk;
}

int RunSaveInspector(bool decode, const std::string& dataFolder, std::istream& in, std::ostream& out) {
    const std::string prefs = dataFolder + "/preferences.json";
    if (decode) return DecodeSave(prefs, out);
    // A local of this function, so it outlives the whole of EncodeSave's read, change and write.
    platform::DataFolderLock lock;
    if (std::string error; !lock.Acquire(dataFolder, error)) {
        Complain(error + "; nothing is written");
        return kSaveInspectorFolderInUse;
    }
    return EncodeSave(prefs, in);
}

}  // namespace vf
