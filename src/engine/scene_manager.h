#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Engine;

// Builds a scene's objects. The scene is active (new objects go into it) while it runs.
using SceneBuilder = std::function<void(Engine& engine)>;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load; done once the scene has taken its place at the end of
// a frame.
struct AsyncOperation {
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool isDone = false;
    bool failed = false;
    float progress() const { return isDone ? 1.0f : 0.0f; }
};

struct SceneInfo {
    SceneId id = 0;
    std::string name;
    std::vector<std::string> askedAtlases;  // beyond its list, asked for as it was built or ran
};

class SceneManager {
public:
    static constexpr SceneId kPersistentScene = 1;  // objects that survive scene changes

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // Queues a load; it completes at the end of the frame. Unknown scene names fail at once.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);

    // The atlases a scene draws from, by name: their pictures are loaded while it is loaded. The
    // persistent objects' atlases stay loaded throughout. Once any list is given, atlases no loaded
    // scene names are freed; a loaded scene without a list keeps every atlas loaded.
    void SetSceneAtlases(std::string_view scene, std::vector<std::string> atlases);
    void SetPersistentAtlases(std::vector<std::string> atlases);
    // What the loaded scenes draw from, without repeats; false while every atlas is wanted (no lists
    // were given, or a loaded scene has none).
    bool WantedAtlases(std::vector<std::string>& out) const;
    // Adds an atlas to what the loaded scene `scene` draws from, until it goes; false when it is not
    // loaded or has the atlas already.
    bool AddSceneAtlas(SceneId scene, std::string atlas);

    SceneId activeScene() const { return active_; }
    const SceneInfo* FindScene(std::string_view name) const;
    const std::vector<SceneInfo>& loadedScenes() const { return loaded_; }
    bool HasPendingLoads() const { return !pending_.empty(); }

private:
    friend class Engine;
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        const SceneBuilder* builder;
    };

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<Pending> pending_;
    std::vector<SceneInfo> loaded_;
    std::unordered_map<std::string, std::vector<std::string>> sceneAtlases_;
    std::vector<std::string> persistentAtlases_;
    bool atlasesListed_ = false;
    SceneId active_ = 0;
    SceneId nextId_ = kPersistentScene + 1;
};

}  // namespace engine
