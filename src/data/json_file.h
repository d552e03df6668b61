#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vf {

// Reads a JSON data file. On failure gives nothing and sets error to a message naming the file.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error);

}  // namespace vf
