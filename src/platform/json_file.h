#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vf::platform {

enum class JsonFileState { Missing, Loaded, Damaged };

struct JsonFileRead {  // NOLINT(bugprone-exception-escape): its members move without throwing
    JsonFileState state = JsonFileState::Missing;
    nlohmann::json value;
    std::string error;  // unless loaded: "<path>: cannot be opened" or "<path>: not valid JSON"
};

// Reads and parses a JSON file (a data table, a file of ours); never throws.
JsonFileRead ReadJsonFile(const std::string& path);

// Moves a damaged file aside to "<path>.damaged-<n>" (the first n not taken), so that nothing it
// held is lost when a fresh file takes its place. False when it could not be moved.
bool SetAsideDamagedFile(const std::string& path);

// Writes `value` crash-safely (temporary file, sync, rename). False on any failure, including
// text that is not valid UTF-8; the old file then stays as it was.
bool WriteJsonFile(const std::string& path, const nlohmann::json& value);

}  // namespace vf::platform
