/*
 * Turns the menu's JSON file into a MainSceneContent, entry by entry. Each entry is optional and
 * judged by itself: an absent one silently keeps its default, a bad one keeps it and adds a
 * problem, and reading goes on. A file that cannot be read or is not an object gives a single
 * problem and leaves content untouched. The device, http, coupon and tape fields are not read here
 * and stay as the caller set them.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "menu/main_scene.h"
#include "platform/json_file.h"

namespace vf {

namespace {
// Half the view's height in world units: far beyond any view the menu could use.
constexpr double kMaxCameraSize = 1000;

// Where("menu.json", "trapPatterns[2]") gives "menu.json: trapPatterns[2]: ", ready for the
// problem's text.
std::string Where(const std::string& file, const std::string& entry) {
    return file + ": " + entry + ": ";
}
}  // namespace

std::vector<std::string> LoadMainSceneContent(const std::string& file, MainSceneContent& content) {
    std::vector<std::string> problems;
    const platform::JsonFileRead read = platform::ReadJsonFile(file);
    if (read.state != platform::JsonFileState::Loaded) return {read.error};
    const nlohmann::json* json = &read.value;
    if (!json->is_object()) return {file + ": not a JSON object"};

    if (const auto it = json->find("trapPatterns"); it != json->end()) {
        if (!it->is_array()) {
            problems.push_back(Where(file, "trapPatterns") + "not a list");
        } else {
            // Good paths are appended in file order to what the list already holds. A bad item is
            // reported under its own index and skipped: in ["a", 5] the 5 is named as
            // trapPatterns[1].
            for (size_t i = 0; i < it->size(); ++i) {
                const nlohmann::json& path = (*it)[i];
                if (path.is_string() && !path.get<std::string>().empty())
                    content.trapPatterns.push_back(path.get<std::string>());
                else
                    problems.push_back(Where(file, "trapPatterns[" + std::to_string(i) + "]") +
                                       "not a template path");
            }
        }
    }
    if (const auto it = json->find("creditLineCount"); it != json->end()) {
        // Compared in 64 bits: a larger number would wrap into the range as an int.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 64)
            content.creditLineCount = static_cast<int>(it->get<std::int64_t>());
        else
            problems.push_back(Where(file, "creditLineCount") + "not a count from 0 to 64");
    }
    // Both entries follow the same rule, so key and target field travel as a pair. An empty text
    // is accepted.
    for (auto [key, field] : {std::pair{"socialPageUrl", &content.socialPageUrl},
                              std::pair{"leaderBoardID", &content.leaderBoardID}}) {
        const auto it = json->find(key);
        if (it == json->end()) continue;
        if (it->is_string())
            *field = it->get<std::string>();
        else
            problems.push_back(Where(file, key) + "not a text");
    }
    if (const auto it = json->find("cameraOrthographicSize"); it != json->end()) {
        // In double first: a number beyond the float range has no float value.
        if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= kMaxCameraSize)
            content.cameraOrthographicSize = static_cast<float>(it->get<double>());
        else
            problems.push_back(Where(file, "cameraOrthographicSize") + "not a number above 0 and up to " +
                               std::to_string(static_cast<int>(kMaxCameraSize)));
    }
    return problems;
}

}  // namespace vf
