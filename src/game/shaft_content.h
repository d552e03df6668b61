#pragma once

#include <string>
#include <vector>

#include "engine/template_registry.h"
#include "game/background_layer_data.h"
#include "game/content_reader.h"
#include "game/game_manager.h"
#include "game/trap_pattern_data.h"

namespace vf {

// The content of the shaft read from assets/data: trap patterns, the difficulty table and the
// background layers, with every problem found on the way.
struct ShaftContent {
    std::vector<TrapPatternData> patterns;
    std::vector<DifficultyRowData> difficulty;
    std::vector<BackgroundLayerData> background;
    std::vector<ContentError> errors;
};

// Name of the pattern that stands in when the difficulty table has no usable first row (with a
// number after it when the patterns file has a pattern of that name).
inline constexpr const char* kBuiltInEmptyPattern = "BuiltInEmpty";

// Reads trap_patterns.json, difficulty.json and shaft.json from dataDir. Never fails: whatever is
// wrong is in errors, and a table whose first row did not survive starts with a built-in row of
// one empty pattern, so a run always has a row 0.
ShaftContent LoadShaftContent(const std::string& dataDir);
// The same from texts (tests, tools); the names only label the errors.
ShaftContent ParseShaftContent(std::string_view patternsText, const std::string& patternsFile,
                               std::string_view difficultyText, const std::string& difficultyFile,
                               std::string_view backgroundText, const std::string& backgroundFile);

// The difficulty table with the pattern templates registered by RegisterShaftTemplates.
std::vector<GameManager::DificultyStruct> DifficultyTable(const engine::TemplateRegistry& templates,
                                                          const ShaftContent& content);
// Every pattern template, in file order: the attract mode's flat list.
std::vector<engine::Prefab> AttractModePatterns(const engine::TemplateRegistry& templates,
                                                const ShaftContent& content);

}  // namespace vf
