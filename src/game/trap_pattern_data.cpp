/*
 * Turns the JSON texts of trap patterns and the difficulty table into checked data, and puts
 * problems on an error list instead of stopping the load. Patterns have to be parsed first,
 * because the table's rows refer to them by name and only accepted patterns count. Each pattern or
 * row has its own FieldReader, whose failure drops that entry whole while its neighbours are kept.
 * List elements get a second reader that passes its error up, so one bad spear costs the whole
 * pattern.
 */
#include "game/trap_pattern_data.h"

#include <cmath>

#include "game/game_trap_piece_spear.h"

namespace vf {
namespace {

std::string Fmt(float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals, so 75 arrives as 75.000000. Trimming stops at the point,
    // which keeps the zeros of 100, and the next line removes a point left at the end.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string Where(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Checks that a marker lies inside the pattern's band and the shaft.
void CheckMarker(FieldReader& r, const std::string& where, float x, float y, float height) {
    // Markers count down from the pattern's top, both ends included: a height of 600 allows y from
    // 0 to -600.
    if (y > 0 || y < -height) r.Fail(where + ": y " + Fmt(y) + " lies outside the band 0 to " + Fmt(-height));
    if (std::fabs(x) > kShaftHalfWidth)
        r.Fail(where + ": x " + Fmt(x) + " lies outside the shaft (-540 to 540)");
}

void CheckDirection(FieldReader& r, const std::string& where, int direction) {
    if (direction != 1 && direction != -1) r.Fail(where + ": direction must be 1 or -1");
}

void CheckDelay(FieldReader& r, const std::string& where, float delay) {
    if (delay < 0) r.Fail(where + ": delay must not be negative");
}

void ReadRails(FieldReader& r, const nlohmann::json& list, TrapPatternData& p) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Where("rails", i);
        FieldReader e(list[i], {"startX", "startY", "endX", "endY", "direction"});
        TrapPatternData::Rail rail;
        e.Number("startX", rail.startX, true);
        e.Number("startY", rail.startY, true);
        e.Number("endX", rail.endX, true);
        e.Number("endY", rail.endY, true);
        // A rail may leave its direction out, unlike spears and launchers; the struct's own value
        // then goes through CheckDirection.
        e.Int("direction", rail.direction, false);
        if (!e.ok()) r.Fail(where + ": " + e.error());
        CheckMarker(r, where + " start", rail.startX, rail.startY, p.height);
        CheckMarker(r, where + " end", rail.endX, rail.endY, p.height);
        // Only x is compared, so a vertical rail, say from (100, 0) to (100, -300), is turned away
        // too.
        if (rail.startX == rail.endX) r.Fail(where + ": the rail has no length (startX equals endX)");
        CheckDirection(r, where, rail.direction);
        p.rails.push_back(rail);
    }
}

void ReadSpears(FieldReader& r, const nlohmann::json& list, TrapPatternData& p) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Where("spears", i);
        FieldReader e(list[i], {"x", "y", "length", "direction", "delay"});
        TrapPatternData::Spear spear;
        e.Number("x", spear.x, true);
        e.Number("y", spear.y, true);
        e.Number("length", spear.length, true);
        e.Int("direction", spear.direction, true);
        e.Number("delay", spear.delay, false);
        if (!e.ok()) r.Fail(where + ": " + e.error());
        CheckMarker(r, where, spear.x, spear.y, p.height);
        CheckDirection(r, where, spear.direction);
        CheckDelay(r, where, spear.delay);
        // The lower bound is excluded and the upper included, so 75 fails while 1080, the full
        // width between the walls, passes. The message has both figures typed in and must change
        // along with the constants.
        if (spear.length <= GameTrapPieceSpear::valSpearViewLength || spear.length > 2 * kShaftHalfWidth) {
            r.Fail(where + ": length " + Fmt(spear.length) + " must be above 75 and at most 1080");
        }
        p.spears.push_back(spear);
    }
}

void ReadBlades(FieldReader& r, const nlohmann::json& list, TrapPatternData& p) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Where("blades", i);
        FieldReader e(list[i], {"x", "y"});
        TrapPatternData::Blade blade;
        e.Number("x", blade.x, true);
        e.Number("y", blade.y, true);
        if (!e.ok()) r.Fail(where + ": " + e.error());
        CheckMarker(r, where, blade.x, blade.y, p.height);
        p.blades.push_back(blade);
    }
}

void ReadLaunchers(FieldReader& r, const nlohmann::json& list, TrapPatternData& p) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Where("launchers", i);
        FieldReader e(list[i], {"y", "direction", "delay"});
        TrapPatternData::Launcher launcher;
        e.Number("y", launcher.y, true);
        e.Int("direction", launcher.direction, true);
        e.Number("delay", launcher.delay, false);
        if (!e.ok()) r.Fail(where + ": " + e.error());
        // With no x of its own, a launcher passes 0, so only the y band can fail here.
        CheckMarker(r, where, 0, launcher.y, p.height);
        CheckDirection(r, where, launcher.direction);
        CheckDelay(r, where, launcher.delay);
        p.launchers.push_back(launcher);
    }
}

}  // namespace

bool HasPattern(const std::vector<TrapPatternData>& patterns, const std::string& name) {
    for (const auto& p : patterns) {
        if (p.name == name) return true;
    }
    return false;
}

std::vector<TrapPatternData> ParseTrapPatterns(std::string_view contents, const std::string& fileName,
                                               std::vector<ContentError>& errors) {
    std::vector<TrapPatternData> patterns;
    const nlohmann::json root = ParseContentJson(contents, fileName, errors);
    if (root.is_discarded()) return patterns;
    FieldReader file(root, {"patterns"});
    const nlohmann::json& list = file.Array("patterns", true);
    // A problem at file level is recorded without leaving, so entries that list does hold are
    // still read.
    if (!file.ok()) errors.push_back({fileName, "file", file.error()});
    for (size_t i = 0; i < list.size(); ++i) {
        TrapPatternData p;
        FieldReader r(list[i], {"name", "height", "rails", "spears", "blades", "launchers"});
        r.String("name", p.name, true);
        r.Number("height", p.height, true);
        // The label is made before the checks so that errors can name the entry; it counts from 0,
        // so a nameless first pattern is pattern #0.
        const std::string entry =
            p.name.empty() ? "pattern #" + std::to_string(i) : "pattern '" + p.name + "'";
        // Height is settled before the lists because CheckMarker measures against it. The ok()
        // guards then skip the lists after the first failing one, so a pattern adds one error at
        // most.
        if (r.ok() && !(p.height > 0)) r.Fail("height must be positive");
        if (r.ok()) ReadRails(r, r.Array("rails", false), p);
        if (r.ok()) ReadSpears(r, r.Array("spears", false), p);
        if (r.ok()) ReadBlades(r, r.Array("blades", false), p);
        if (r.ok()) ReadLaunchers(r, r.Array("launchers", false), p);
        // Only accepted patterns are searched, so the first valid use of a name wins and a name
        // from a skipped entry is still free.
        if (r.ok() && HasPattern(patterns, p.name)) r.Fail("the name is used by an earlier pattern");
        if (!r.ok()) {
            errors.push_back({fileName, entry, r.error() + "; the pattern is skipped"});
            continue;
        }
        patterns.push_back(std::move(p));
    }
    return patterns;
}

std::vector<DifficultyRowData> ParseDifficultyTable(std::string_view contents, const std::string& fileName,
                                                    const std::vector<TrapPatternData>& patterns,
                                                    std::vector<ContentError>& errors) {
    std::vector<DifficultyRowData> rows;
    const nlohmann::json root = ParseContentJson(contents, fileName, errors);
    if (root.is_discarded()) return rows;
    FieldReader file(root, {"rows"});
    const nlohmann::json& list = file.Array("rows", true);
    if (!file.ok()) errors.push_back({fileName, "file", file.error()});
    for (size_t i = 0; i < list.size(); ++i) {
        DifficultyRowData row;
        // Dropped rows shift later positions in rows, so the file index is kept: if only row 1 is
        // dropped, rows[1] has fileRow 2.
        row.fileRow = static_cast<int>(i);
        const std::string entry = "row " + std::to_string(i);
        FieldReader r(list[i], {"pos", "lineCount", "patterns"});
        // The first row applies from meter 0 whatever its pos says; its pos is not read.
        if (i > 0) r.Number("pos", row.pos, true);
        r.Int("lineCount", row.lineCount, true);
        const nlohmann::json& names = r.Array("patterns", true);
        if (r.ok() && row.pos < 0) r.Fail("pos must not be negative");
        // Compared with the last row kept, not the last in the file: after rows at 0 and 100,
        // another at 100 is dropped and one at 150 is still accepted.
        if (r.ok() && !rows.empty() && !(row.pos > rows.back().pos))
            r.Fail("pos must be above the previous row's");
        // 0: the next pattern follows at once, without item lines between.
        if (r.ok() && row.lineCount < 0) r.Fail("lineCount must not be negative");
        // A bad name costs only itself, and the row falls only when none is left. Names repeated
        // within a row are kept as often as listed. A row that has already failed skips the loop,
        // so its names add no further errors.
        for (size_t n = 0; r.ok() && n < names.size(); ++n) {
            if (!names[n].is_string()) {
                errors.push_back(
                    {fileName, entry, "patterns[" + std::to_string(n) + "] is not a text; left out"});
                continue;
            }
            const std::string name = names[n].get<std::string>();
            if (!HasPattern(patterns, name)) {
                errors.push_back({fileName, entry, "no valid pattern named '" + name + "'; left out"});
                continue;
            }
            row.patterns.push_back(name);
        }
        if (r.ok() && row.patterns.empty()) r.Fail("no valid pattern");
        if (!r.ok()) {
            errors.push_back({fileName, entry, r.error() + "; the row is dropped"});
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vf
