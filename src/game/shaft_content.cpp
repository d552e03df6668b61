/*
 * Turns three JSON texts into trap patterns, a difficulty table and background layers, then looks
 * their names up as templates. LoadShaftContent reads the files and passes their texts to
 * ParseShaftContent, which collects the parse problems in one list. DifficultyTable and
 * AttractModePatterns belong to a later step: they find a pattern by its path in the registry, so
 * its template must be registered by then.
 */
#include "game/shaft_content.h"

#include "game/shaft_templates.h"

namespace vf {
namespace {

// kBuiltInEmptyPattern, or that name with a number when the patterns file uses it already: the
// file's pattern keeps its name and the built-in row still gets an empty pattern of its own.
std::string FreeBuiltInName(const std::vector<TrapPatternData>& patterns) {
    std::string name = kBuiltInEmptyPattern;
    // With BuiltInEmpty and BuiltInEmpty2 both taken, the loop runs twice and gives BuiltInEmpty3.
    for (int n = 2; HasPattern(patterns, name); ++n) name = kBuiltInEmptyPattern + std::to_string(n);
    return name;
}

void EnsureFirstRow(ShaftContent& content, const std::string& difficultyFile) {
    // Having rows is not enough: if row 0 was dropped and the list now starts with fileRow 1, the
    // built-in row still goes in front of it.
    if (!content.difficulty.empty() && content.difficulty.front().fileRow == 0) return;
    TrapPatternData empty;
    empty.name = FreeBuiltInName(content.patterns);
    empty.height = 400;
    // The row holds just a name, so the pattern itself has to be in the list too for a template to
    // be found under it.
    content.patterns.push_back(empty);
    DifficultyRowData row;
    row.lineCount = 3;
    row.patterns.push_back(empty.name);
    content.difficulty.insert(content.difficulty.begin(), row);
    content.errors.push_back(
        {difficultyFile, "row 0", "missing; a built-in row with one empty pattern is used"});
}

}  // namespace

ShaftContent ParseShaftContent(std::string_view patternsText, const std::string& patternsFile,
                               std::string_view difficultyText, const std::string& difficultyFile,
                               std::string_view backgroundText, const std::string& backgroundFile) {
    ShaftContent content;
    content.patterns = ParseTrapPatterns(patternsText, patternsFile, content.errors);
    // The patterns have to be parsed before this, as the table is read against them.
    content.difficulty =
        ParseDifficultyTable(difficultyText, difficultyFile, content.patterns, content.errors);
    EnsureFirstRow(content, difficultyFile);
    content.background = ParseBackgroundLayers(backgroundText, backgroundFile, content.errors);
    return content;
}

ShaftContent LoadShaftContent(const std::string& dataDir) {
    std::vector<ContentError> readErrors;
    std::string patterns, difficulty, background;
    const std::string patternsFile = dataDir + "/trap_patterns.json";
    const std::string difficultyFile = dataDir + "/difficulty.json";
    const std::string backgroundFile = dataDir + "/shaft.json";
    // An unreadable file reads as an empty object, whose missing list is then reported as well.
    if (!ReadContentFile(patternsFile, patterns, readErrors)) patterns = "{}";
    if (!ReadContentFile(difficultyFile, difficulty, readErrors)) difficulty = "{}";
    if (!ReadContentFile(backgroundFile, background, readErrors)) background = "{}";
    ShaftContent content =
        ParseShaftContent(patterns, patternsFile, difficulty, difficultyFile, background, backgroundFile);
    // Read errors go in front, so an unreadable file is reported before the missing list that
    // follows from it.
    content.errors.insert(content.errors.begin(), readErrors.begin(), readErrors.end());
    return content;
}

std::vector<GameManager::DificultyStruct> DifficultyTable(const engine::TemplateRegistry& templates,
                                                          const ShaftContent& content) {
    std::vector<GameManager::DificultyStruct> table;
    for (const DifficultyRowData& row : content.difficulty) {
        GameManager::DificultyStruct out;
        out.pos = row.pos;
        out.lineCount = row.lineCount;
        for (const std::string& name : row.patterns) {
            if (engine::Prefab p = templates.Load(TrapPatternPath(name))) out.trapPrefab.push_back(p);
        }
        // Names without a template were left out above, and a row with none left is dropped, so a
        // row's index here can be lower than in content.difficulty.
        if (!out.trapPrefab.empty()) table.push_back(std::move(out));
    }
    return table;
}

std::vector<engine::Prefab> AttractModePatterns(const engine::TemplateRegistry& templates,
                                                const ShaftContent& content) {
    std::vector<engine::Prefab> list;
    // A built-in empty pattern, when one was added, is part of this list and comes last.
    for (const TrapPatternData& pattern : content.patterns) {
        if (engine::Prefab p = templates.Load(TrapPatternPath(pattern.name))) list.push_back(p);
    }
    return list;
}

}  // namespace vf
