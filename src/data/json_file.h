#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vf {

// Reads a JSON data file. On failure gives nothing and sets error to a message naming the file.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error);

}  // namespace vf
