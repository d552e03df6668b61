#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/translation_table.h"

namespace vf {

// One row of the character table; known to the rest of the game as DataManager::SkinDataStruct.
// A character is known everywhere by its index in the table.
struct SkinDataStruct {
    std::string path;               // resource path prefix; the run loads path + "Player"
    std::string id;                 // translation keys are id + "_Name" and id + "_Explain"
    TranslationDataStruct name;     // filled from the translation table when the store is enabled
    TranslationDataStruct explain;  // likewise
    int rare = 0;                   // rarity grade 0..3
    int cost = 0;                   // price shown by the detail dialog
    std::string preview;            // sprite name of the character's picture
    bool isDonateCharacter = false;
    std::string donateLink;

    bool operator==(const SkinDataStruct&) const = default;
};

// A content problem of the character table; `row` is the character index (-1 for the whole file).
struct CharacterTableError {
    std::string file;
    int row = -1;
    std::string id;
    std::string message;

    // "file: row N (id): message".
    std::string ToString() const;
};

struct CharacterTableLoad {
    std::vector<SkinDataStruct> rows;
    std::vector<CharacterTableError> errors;

    // False when the file as a whole could not be read (missing, not a JSON array, no rows): the
    // game cannot start on such a table.
    bool IsReadable() const;
};

// Reads the character table: a JSON array of objects with the fields of SkinDataStruct except
// name and explain ("isDonateCharacter" and "donateLink" may be left out).
//
// A faulty field is reported and falls back to its default, but its row is kept: ownership in the
// player record is stored by index, so dropping a row would hand a player's characters to others.
// A file that is missing, not a JSON array or without rows gives an empty table and one error
// for the whole file (row -1).
CharacterTableLoad LoadCharacterTable(const std::string& path);
CharacterTableLoad ParseCharacterTable(std::string_view contents, std::string_view fileName);

}  // namespace vf
