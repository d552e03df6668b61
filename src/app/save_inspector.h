#pragma once

#include <iosfwd>
#include <string>

namespace vf {

// Exit codes of the save inspector.
enum SaveInspectorExit : int {
    kSaveInspectorOk = 0,
    kSaveInspectorBadPreferences = 1,  // the preferences file is missing (decode), unreadable or damaged
    kSaveInspectorNoRecord = 2,        // no record is stored under "THE_Data"
    kSaveInspectorBadRecord = 3,       // the stored record or the given JSON is not a readable player record
    kSaveInspectorWriteFailed = 4,     // the preferences file could not be written
    kSaveInspectorFolderInUse = 5,     // the game (or another writer) is running on the data folder
};

// Prints the record stored under "THE_Data" in the preferences file at `prefsPath`, deciphered with
// this build's cipher settings, as its JSON text followed by a line break. Messages go to stderr.
// Only reads: it runs beside a game on the same folder and touches no file.
int DecodeSave(const std::string& prefsPath, std::ostream& out);

// Reads a player record as JSON from `json` (any whitespace), checks it the way the game reads it,
// and stores it enciphered under "THE_Data" in the same form the game writes, leaving
// "DataVersion" and every other key as they were. A missing file is created. Messages go to stderr.
// The caller holds the data folder's lock (see RunSaveInspector).
int EncodeSave(const std::string& prefsPath, std::istream& json);

// The command-line tools on a data folder: --decode-save reads it as it stands, --encode-save
// first takes the folder's lock and refuses while a game runs on it.
int RunSaveInspector(bool decode, const std::string& dataFolder, std::istream& in, std::ostream& out);

}  // namespace vf
