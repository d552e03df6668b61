#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera_views.h"
#include "engine/clock.h"
#include "engine/fwd.h"
#include "engine/input.h"
#include "engine/object_handle.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/task_scheduler.h"
#include "engine/template_registry.h"

namespace engine {

// The frame clock at one moment: the frame's timing as behaviours read it and what the next frame's
// timing is computed from. Taken from one engine and given to another whose Clock reads clockNow,
// it makes the second time its frames exactly as the first would have.
struct FrameClockState {
    Time time;
    double clockNow = 0;
    double lastRealtime = 0;
    double startRealtime = 0;
    double fixedAccumulator = 0;
};

// Owns every object and runs the frame, always in this order:
//   1. input: the frame's FrameInput is read into Input and handed to the UI (keys, mouse, touches)
//   2. physics: fixed steps of game time, then trigger reports
//   3. first-frame calls of behaviours created since the last frame
//   4. every active behaviour's Update
//   5. timed tasks due now resume
//   6. every active behaviour's LateUpdate
//   7. rendering
//   8. end-of-frame tasks; destroyed objects go; a finished scene load takes its place
class Engine {
public:
    explicit Engine(Clock& clock, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    TaskScheduler& tasks() { return tasks_; }
    SceneManager& scenes() { return scenes_; }
    TemplateRegistry& templates() { return templates_; }
    PhysicsSystem& physics() { return *physics_; }
    // Canvases, pointer routing, text cache and text input of the UI layer.
    UiSystem& ui() { return *ui_; }
    // What the enabled cameras show, drawn or not.
    const CameraViews& views() const { return views_; }
    CameraViews& views() { return views_; }

    // Optional services, owned by the application; absent in most tests.
    Preferences* preferences() const { return preferences_; }
    void SetPreferences(Preferences* p) { preferences_ = p; }
    AudioSystem* audio() const { return audio_; }
    void SetAudio(AudioSystem* a) { audio_ = a; }
    RenderSystem* render() const { return render_; }
    void SetRender(RenderSystem* r) { render_ = r; }
    // Folder of the sound effects: a clip named "jump" plays <folder>/jump.wav. Set it before the
    // first sound plays; sources keep the clips they have loaded.
    const std::string& audioFolder() const { return audioFolder_; }
    void SetAudioFolder(std::string folder) { audioFolder_ = std::move(folder); }

    FrameClockState frameClockState() const;
    // Sets the frame clock to `state`; the Clock the engine reads must already read state.clockNow.
    void RestoreFrameClock(const FrameClockState& state);

    float timeScale() const { return time_.timeScale; }
    // Takes effect from the next frame's delta on; 0 freezes game time, physics and game-time waits.
    void SetTimeScale(float scale);

    // Objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Makes a new object tree from a template; none for an empty template.
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Takes effect at the end of the frame; handles to the object read as absent from then on.
    void Destroy(GameObject* object);
    // Moves the object's root into the scene that survives scene changes.
    void DontDestroyOnLoad(GameObject* object);
    size_t objectCount() const { return objects_.size(); }
    // The handles of this engine's objects.
    ObjectRegistry& objectRegistry() { return registry_; }

    // Objects made while a construction is open get their create/enable calls when the outermost
    // construction closes, so builders can wire fields before any behaviour runs.
    class Construction {
    public:
        explicit Construction(Engine& e) : e_(e) { ++e_.constructionDepth_; }
        ~Construction() { e_.EndConstruction(); }
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;

    private:
        Engine& e_;
    };

    // Runs one frame, reading `input` as its first step. False, with nothing more of the frame run,
    // when the input stops it (a closed window, a script that cannot go on).
    bool RunFrame(FrameInput& input);
    // One frame with no platform input (tests and benchmarks set Input directly).
    void RunFrame();
    // Completes queued scene loads now; for start-up, before the first frame.
    void CompleteSceneLoadsNow() { CompleteSceneLoads(); }
    // Keeps the atlas that `sprite` comes from loaded (loading it now) for as long as the active scene
    // is: for an atlas no scene lists because a scene learns only as it is built which one it needs
    // (the chosen one of several characters). Nothing for a frame of no atlas.
    void KeepAtlasOf(std::string_view sprite);

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Destroys every object now, with their disable and destroy calls.
    void Shutdown();

private:
    friend class GameObject;
    friend class Behaviour;

    void RunSteps();
    void SampleClock();
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates(bool late);
    void GatherRunning();
    void PruneRunning() { pruneRunning_ = true; }
    void FlushDestroyed();
    void CompleteSceneLoads();
    void KeepSceneAtlases();
    void CompactBehaviours();

    void RegisterBehaviour(Behaviour* b);
    void Refresh(Behaviour* b);
    void RefreshSubtree(GameObject& root);
    void EndConstruction();
    void DestroyNow(GameObject* object);
    void NotifyDestroySubtree(GameObject& o);
    void DeleteSubtree(GameObject* o);

    Clock& clock_;
    double startRealtime_ = 0;
    double lastRealtime_ = 0;
    double fixedAccumulator_ = 0;
    Time time_;
    Input input_;
    Random random_;
    TaskScheduler tasks_;
    SceneManager scenes_;
    TemplateRegistry templates_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<UiSystem> ui_;
    CameraViews views_;
    Preferences* preferences_ = nullptr;
    AudioSystem* audio_ = nullptr;
    RenderSystem* render_ = nullptr;
    std::vector<std::string> wantedAtlases_;
    std::string audioFolder_;

    ObjectRegistry registry_;  // outlives the objects, which leave it as they go
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Indexes of the behaviours started and active whose Update (LateUpdate) does something, when
    // not dirty.
    std::vector<size_t> updating_;
    std::vector<size_t> lateUpdating_;
    bool runningDirty_ = true;
    bool pruneRunning_ = false;  // a behaviour was found to do nothing in one of the walks
    size_t behaviourHoles_ = 0;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> startScratch_;
    std::vector<Behaviour*> pendingRefresh_;
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<std::unique_ptr<std::vector<ObjectHandle>>> refreshScratch_;
    size_t refreshDepth_ = 0;
    int constructionDepth_ = 0;
    bool quitRequested_ = false;
};

}  // namespace engine
