#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vf::platform {

enum class JsonFileState { Missing, Loaded, Damaged };

struct JsonFileRead {  // NOLINT(bugprone-exception-escape): its members move without throwing
    JsonFileState state = JsonFileState::Missing;
    nlohmann::json value;
    std::string error;  // for a damaged or unreadable file: names the file and what is wrong
};

// Reads and parses a JSON file; never throws.
JsonFileRead ReadJsonFile(const std::string& path);

// Moves a damaged file aside to "<path>.damaged-<n>" (the first n not taken), so that nothing it
// held is lost when a fresh file takes its place. False when it could not be moved.
bool SetAsideDamagedFile(const std::string& path);

// Writes `value` crash-safely (temporary file, sync, rename). False on any failure, including
// text that is not valid UTF-8; the old file then stays as it was.
bool WriteJsonFile(const std::string& path, const nlohmann::json& value);

}  // namespace vf::platform
