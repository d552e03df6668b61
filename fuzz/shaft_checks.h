/*
 * Asserts what parsed shaft content must satisfy: trap patterns, difficulty rows, background
 * layers and the errors reported beside them. CheckDifficulty resolves names against the pattern
 * list it is handed, so pass the patterns of the same parse. Empty pattern, row and error lists
 * pass; only CheckBackground rejects an empty list, so a caller that needs a first row must test
 * for it.
 */
#pragma once

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "game/background_layer_data.h"
#include "game/content_reader.h"
#include "game/trap_pattern_data.h"

namespace vf::fuzz {

// Y runs down from 0 at the top of the band, and both edges count as inside: with height 300, y =
// -300 passes and -301 fails. A NaN coordinate fails every comparison, so it is rejected too.
inline bool InBand(float x, float y, float height) {
    return y <= 0 && y >= -height && std::fabs(x) <= kShaftHalfWidth;
}

// What the reader promises of every trap pattern it keeps.
inline void CheckPatterns(const std::vector<TrapPatternData>& patterns) {
    std::set<std::string> names;
    for (const TrapPatternData& p : patterns) {
        FUZZ_CHECK(names.insert(p.name).second);
        FUZZ_CHECK(p.height > 0);
        for (const auto& rail : p.rails) {
            FUZZ_CHECK(InBand(rail.startX, rail.startY, p.height) && InBand(rail.endX, rail.endY, p.height));
            // A rail may slope but must cover some horizontal distance; a vertical one fails.
            FUZZ_CHECK(rail.startX != rail.endX);
            FUZZ_CHECK(rail.direction == 1 || rail.direction == -1);
        }
        for (const auto& spear : p.spears) {
            FUZZ_CHECK(InBand(spear.x, spear.y, p.height));
            FUZZ_CHECK(spear.direction == 1 || spear.direction == -1);
            FUZZ_CHECK(spear.delay >= 0);
            FUZZ_CHECK(spear.length > 75 && spear.length <= 2 * kShaftHalfWidth);
        }
        for (const auto& blade : p.blades) FUZZ_CHECK(InBand(blade.x, blade.y, p.height));
        for (const auto& launcher : p.launchers) {
            // Only the height is tested here: x = 0 always lies within the shaft.
            FUZZ_CHECK(InBand(0, launcher.y, p.height));
            FUZZ_CHECK(launcher.direction == 1 || launcher.direction == -1);
            FUZZ_CHECK(launcher.delay >= 0);
        }
    }
}

// What the reader promises of the difficulty rows it keeps, against the patterns it was given.
inline void CheckDifficulty(const std::vector<DifficultyRowData>& rows,
                            const std::vector<TrapPatternData>& patterns) {
    std::set<std::string> known;
    for (const TrapPatternData& p : patterns) known.insert(p.name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DifficultyRowData& row = rows[i];
        FUZZ_CHECK(row.pos >= 0);
        // Applies only if the file's first row was kept; otherwise the first kept row may start
        // above 0.
        if (row.fileRow == 0) FUZZ_CHECK(row.pos == 0);
        // Both grow strictly, but gaps are fine: file rows 0, 2, 5 pass.
        if (i > 0) FUZZ_CHECK(row.pos > rows[i - 1].pos && row.fileRow > rows[i - 1].fileRow);
        FUZZ_CHECK(row.lineCount >= 1);
        FUZZ_CHECK(!row.patterns.empty());
        for (const std::string& name : row.patterns) FUZZ_CHECK(known.contains(name));
    }
}

inline void CheckBackground(const std::vector<BackgroundLayerData>& layers) {
    FUZZ_CHECK(!layers.empty());
    for (const BackgroundLayerData& layer : layers) {
        FUZZ_CHECK(!layer.sprite.empty());
        FUZZ_CHECK(layer.tileHeight > 0);
    }
}

inline void CheckErrorsNameTheirFile(const std::vector<ContentError>& errors,
                                     const std::set<std::string>& files) {
    for (const ContentError& e : errors) {
        FUZZ_CHECK(files.contains(e.file));
        FUZZ_CHECK(!e.message.empty());
    }
}

}  // namespace vf::fuzz
