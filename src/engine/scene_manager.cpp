#include "engine/scene_manager.h"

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
        op->failed = true;
        op->isDone = true;
        return op;
    }
    pending_.push_back({op, &it->second});
    return op;
}

const SceneInfo* SceneManager::FindScene(std::string_view name) const {
    for (const auto& s : loaded_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

}  // namespace engine
