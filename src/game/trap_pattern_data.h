#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/content_reader.h"

namespace vf {

// One trap pattern as the content file describes it. Positions are local to the pattern's root:
// y from 0 (top of the band) down to -height, x across the shaft (-540 to 540, walls at ±540).
struct TrapPatternData {
    struct Rail {
        float startX = 0, startY = 0, endX = 0, endY = 0;
        int direction = 1;
    };
    struct Spear {
        float x = 0, y = 0, length = 0;
        int direction = 1;
        float delay = 0;
    };
    struct Blade {
        float x = 0, y = 0;
    };
    struct Launcher {
        float y = 0;
        int direction = 1;
        float delay = 0;
    };

    std::string name;
    float height = 0;
    std::vector<Rail> rails;
    std::vector<Spear> spears;
    std::vector<Blade> blades;
    std::vector<Launcher> launchers;
};

// One row of the difficulty table as the content file describes it.
struct DifficultyRowData {
    float pos = 0;
    int lineCount = 0;
    std::vector<std::string> patterns;
    int fileRow = 0;  // index of the row in its file
};

inline constexpr float kShaftHalfWidth = 540;

// Reads {"patterns": [...]}. A pattern with any problem is reported (file and pattern name) and
// skipped: unknown or mistyped fields, a height that is not positive, a marker outside its band,
// a rail of no length, a direction other than 1 or -1, a spear not longer than its visible part,
// a negative delay, a name used twice.
std::vector<TrapPatternData> ParseTrapPatterns(std::string_view contents, const std::string& fileName,
                                               std::vector<ContentError>& errors);

// Whether one of `patterns` is called `name`.
bool HasPattern(const std::vector<TrapPatternData>& patterns, const std::string& name);

// Reads {"rows": [...]}. A row with a problem is reported (file and row) and dropped: unknown or
// mistyped fields, pos not above the previous row's, lineCount below 1, no known pattern. Unknown
// pattern names are reported and left out of their row.
std::vector<DifficultyRowData> ParseDifficultyTable(std::string_view contents, const std::string& fileName,
                                                    const std::vector<TrapPatternData>& patterns,
                                                    std::vector<ContentError>& errors);

}  // namespace vf
