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
};

// Prints the record stored under "THE_Data" in the preferences file at `prefsPath`, deciphered with
// this build's cipher settings, as its JSON text followed by a line break. Messages go to stderr.
int DecodeSave(const std::string& prefsPath, std::ostream& out);

// Reads a player record as JSON from `json` (any whitespace), checks it the way the game reads it,
// and stores it enciphered under "THE_Data" in the same form the game writes, leaving
// "DataVersion" and every other key as they were. A missing file is created. Messages go to stderr.
int EncodeSave(const std::string& prefsPath, std::istream& json);

}  // namespace vf
