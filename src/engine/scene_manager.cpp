/*
 * Keeps a table of scene builders by name, queues loads, and works out which atlases the loaded
 * scenes draw from. No scene is built here: LoadSceneAsync only appends to pending_, and loaded_
 * is read, or given extra atlas names, but never grown or shrunk by these methods.
 */
#include "engine/scene_manager.h"

#include <algorithm>

namespace engine {

void SceneManager::Register(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.contains(std::string(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    op->mode = mode;
    auto it = builders_.find(op->sceneName);
    if (it == builders_.end()) {
        // A failed operation is also done, so code waiting on isDone does not wait for ever; it
        // has to look at failed to tell the two apart.
        op->failed = true;
        op->isDone = true;
        return op;
    }
    // The pointer stays good while more scenes are registered, because an unordered_map does not
    // move its elements when it grows. Registering the same name again before the load runs
    // replaces the builder it will use.
    pending_.push_back({op, &it->second});
    return op;
}

const SceneInfo* SceneManager::FindScene(std::string_view name) const {
    for (const auto& s : loaded_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void SceneManager::SetSceneAtlases(std::string_view scene, std::vector<std::string> atlases) {
    sceneAtlases_[std::string(scene)] = std::move(atlases);
    atlasesListed_ = true;
}

void SceneManager::SetPersistentAtlases(std::vector<std::string> atlases) {
    persistentAtlases_ = std::move(atlases);
    atlasesListed_ = true;
}

bool SceneManager::WantedAtlases(std::vector<std::string>& out) const {
    out.clear();
    if (!atlasesListed_) return false;
    const auto add = [&out](const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // Keeps the first mention: persistent {ui} and a scene listing {ui, cave} give ui,
            // cave.
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        }
    };
    add(persistentAtlases_);
    for (const SceneInfo& scene : loaded_) {
        const auto it = sceneAtlases_.find(scene.name);
        // By now out may hold part of the names, so it means something only when the result is
        // true.
        if (it == sceneAtlases_.end()) return false;
        add(it->second);
        add(scene.askedAtlases);
    }
    return true;
}

bool SceneManager::AddSceneAtlas(SceneId scene, std::string atlas) {
    const auto it =
        std::find_if(loaded_.begin(), loaded_.end(), [scene](const SceneInfo& s) { return s.id == scene; });
    if (it == loaded_.end()) return false;
    if (std::find(it->askedAtlases.begin(), it->askedAtlases.end(), atlas) != it->askedAtlases.end())
        return false;
    it->askedAtlases.push_back(std::move(atlas));
    return true;
}

}  // namespace engine
