/*
 * Turns a JSON table of atlas lists into the scene manager's per-scene and persistent sets. A scan
 * of the art folder gives the known names, each list is filtered against them, and the names that
 * pass are gathered in one set. Known atlases outside that set join the persistent list, which is
 * why that list is handed over last. Faults in the data come back as messages and do not stop the
 * rest from loading, unless the scene table itself cannot be had.
 */
#include "app/scene_atlases.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/scene_manager.h"
#include "platform/json_file.h"

namespace vf {

namespace {

// The atlas names of one list, `where` naming it; unknown or malformed entries are reported and
// left out.
std::vector<std::string> ReadList(const nlohmann::json& list, const std::string& where,
                                  const std::set<std::string>& known, std::vector<std::string>& problems) {
    // A bad entry costs only itself, and its message carries its position in the file: ["a", 5,
    // "b"] reports entry [1] and gives a and b. Duplicates stay in.
    std::vector<std::string> names;
    if (!list.is_array()) {
        problems.push_back(where + ": not a list of atlas names; left out");
        return names;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = where + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) {
            problems.push_back(entry + ": not an atlas name; left out");
        } else if (!known.contains(list[i].get<std::string>())) {
            problems.push_back(entry + ": no atlas \"" + list[i].get<std::string>() + "\"; left out");
        } else {
            names.push_back(list[i].get<std::string>());
        }
    }
    return names;
}

std::set<std::string> AtlasesIn(const std::string& artDir) {
    std::set<std::string> names;
    std::error_code ec;
    // The error code keeps the walk from throwing: a folder that cannot be opened gives an empty
    // set, and an error midway ends the walk with the names found so far. A file "trees.json"
    // counts as "trees".
    for (std::filesystem::directory_iterator it(artDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") names.insert(it->path().stem().string());
    }
    return names;
}

}  // namespace

std::vector<std::string> LoadSceneAtlases(const std::string& file, const std::string& artDir,
                                          engine::SceneManager& scenes) {
    std::vector<std::string> problems;
    const platform::JsonFileRead read = platform::ReadJsonFile(file);
    if (read.state != platform::JsonFileState::Loaded) {
        problems.push_back(read.error + "; every atlas stays loaded");
        return problems;
    }
    const nlohmann::json& json = read.value;
    // A top level that is not an object gets the same end() as a missing key, so one test below
    // covers both. Returning there leaves the scene manager as it was.
    const auto scenesIt = json.is_object() ? json.find("scenes") : json.end();
    if (scenesIt == json.end() || !scenesIt->is_object()) {
        problems.push_back(file + ": scenes: not a table of scenes; every atlas stays loaded");
        return problems;
    }
    const std::set<std::string> known = AtlasesIn(artDir);
    std::set<std::string> named;
    std::vector<std::string> persistent;
    if (const auto it = json.find("persistent"); it != json.end())
        persistent = ReadList(*it, file + ": persistent", known, problems);
    named.insert(persistent.begin(), persistent.end());
    // These names only enter `named`. That keeps them out of the sweep at the end, which would
    // otherwise make them persistent.
    if (const auto it = json.find("onRequest"); it != json.end()) {
        const std::vector<std::string> onRequest = ReadList(*it, file + ": onRequest", known, problems);
        named.insert(onRequest.begin(), onRequest.end());
    }
    for (const auto& [scene, list] : scenesIt->items()) {
        std::string where = file;
        where += ": scenes.";
        where += scene;
        // Skipped before its list is read, so its atlases do not count as named. If "trees" stands
        // only under a misspelt scene, the sweep below keeps it loaded throughout.
        if (!scenes.IsRegistered(scene)) {
            problems.push_back(where + ": no scene of that name; left out");
            continue;
        }
        std::vector<std::string> atlases = ReadList(list, where, known, problems);
        // Copied before the move on the next line empties the vector. A malformed list arrives
        // here empty and is still set for its scene.
        named.insert(atlases.begin(), atlases.end());
        scenes.SetSceneAtlases(scene, std::move(atlases));
    }
    // The set is sorted, so the messages and the added atlases come in name order.
    for (const std::string& atlas : known) {
        if (named.contains(atlas)) continue;
        std::string problem = file;
        problem += ": the atlas \"";
        problem += atlas;
        problem += "\" is in no list; kept loaded throughout";
        problems.push_back(std::move(problem));
        persistent.push_back(atlas);
    }
    scenes.SetPersistentAtlases(std::move(persistent));
    return problems;
}

}  // namespace vf
