/*
 * Reads the whole file as bytes and parses it with exceptions off, so malformed JSON gives a
 * discarded value that is turned into nullopt and a message.
 */
#include "data/json_file.h"

#include <fstream>
#include <sstream>

namespace vf {

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        error = path + ": not valid JSON";
        return std::nullopt;
    }
    return j;
}

}  // namespace vf
