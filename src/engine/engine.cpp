/*
 * Drives objects and behaviours through the frame and through their create, enable, start, disable
 * and destroy calls. Refresh turns a behaviour's state into those first calls and queues its
 * start; RunStarts then lets it into the update walks. Removal takes two steps: Destroy marks a
 * tree and queues its handle, and DestroyNow makes the disable and destroy calls before anything
 * is freed. A deleted behaviour leaves a null in its slot, so indexes hold until CompactBehaviours
 * closes the gaps. Where such calls may delete objects, handles are kept and looked up again.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/behaviour.h"
#include "engine/frame_input.h"
#include "engine/game_object.h"
#include "engine/physics_system.h"
#include "engine/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

Engine::Engine(Clock& clock, uint64_t seed)
    : clock_(clock),
      random_(seed),
      tasks_(time_),
      physics_(std::make_unique<PhysicsSystem>(*this)),
      ui_(std::make_unique<UiSystem>()) {
    startRealtime_ = lastRealtime_ = clock_.Now();
    objects_.reserve(1024);
    behaviours_.reserve(2048);
}

Engine::~Engine() {
    // Runs while the members are still alive, so the disable and destroy calls can use tasks,
    // physics and the rest.
    Shutdown();
}

FrameClockState Engine::frameClockState() const {
    return {time_, clock_.Now(), lastRealtime_, startRealtime_, fixedAccumulator_};
}

void Engine::RestoreFrameClock(const FrameClockState& state) {
    time_ = state.time;
    lastRealtime_ = state.lastRealtime;
    startRealtime_ = state.startRealtime;
    fixedAccumulator_ = state.fixedAccumulator;
}

void Engine::SetTimeScale(float scale) {
    time_.timeScale = scale < 0 ? 0 : scale;
}

// --- objects ---------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    const SceneId scene = parent ? parent->scene() : scenes_.activeScene();
    auto owned = std::make_unique<GameObject>(*this, std::move(name), scene);
    GameObject* o = owned.get();
    // The object remembers its slot so that DeleteSubtree can remove it without searching the
    // list.
    o->ownerIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) o->SetParent(parent, false);
    return o;
}

GameObject* Engine::Instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab) return nullptr;
    Construction construction(*this);
    const std::string& path = prefab.path();
    const size_t slash = path.find_last_of('/');
    // Names the root after the last path segment: "ui/Button" gives "Button". The open
    // construction holds back its behaviours' calls until the builder has returned, or longer
    // inside an outer construction.
    GameObject* root = CreateObject(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    (*prefab.builder())(*root);
    return root;
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    struct Mark {
        static void Run(GameObject& o) {
            // The whole subtree is marked at once, so a later Destroy of a descendant does
            // nothing. Only the top object is queued.
            o.destroying_ = true;
            for (GameObject* c : o.children()) Run(*c);
        }
    };
    Mark::Run(*object);
    pendingDestroy_.push_back(object->handle());
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    root->SetSceneRecursive(SceneManager::kPersistentScene);
}

// --- behaviours and activation ------------------------------------------------------------

void Engine::RegisterBehaviour(Behaviour* b) {
    b->engineIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    Refresh(b);
}

// Compares what a behaviour should be with what it was last told, and makes the calls for the
// difference; with no difference it does nothing. While a construction is open it only queues the
// behaviour.
void Engine::Refresh(Behaviour* b) {
    if (constructionDepth_ > 0) {
        pendingRefresh_.push_back(b);
        return;
    }
    GameObject& o = b->gameObject();
    // OnCreate depends on the object being active, not on the behaviour being enabled, and runs
    // once. The active state is worked out after it because OnCreate may change it.
    if (!b->created_ && o.activeInHierarchy()) {
        b->created_ = true;
        b->OnCreate();
    }
    const bool active = b->created_ && b->enabled_ && o.activeInHierarchy();
    if (active && !b->notifiedActive_) {
        // Set before OnEnable, so that a nested Refresh from inside that call does not enable the
        // behaviour twice.
        b->notifiedActive_ = true;
        runningDirty_ = true;
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue_.push_back(b);
        }
        b->OnEnable();
    } else if (!active && b->notifiedActive_) {
        b->notifiedActive_ = false;
        runningDirty_ = true;
        tasks_.StopOwnedBy(b);
        b->OnDisable();
    }
}

void Engine::RefreshSubtree(GameObject& root) {
    if (root.children().empty()) {
        for (size_t i = 0; i < root.behaviours().size(); ++i) Refresh(root.behaviours()[i].get());
        return;
    }
    // Behaviours may change the hierarchy from their calls, and calls may nest; each nesting level
    // walks its own snapshot, taken by handle, from a reused buffer.
    if (refreshDepth_ == refreshScratch_.size())
        refreshScratch_.push_back(std::make_unique<std::vector<ObjectHandle>>());
    // Each buffer sits behind its own pointer, so this reference stays valid when a nested call
    // grows refreshScratch_.
    std::vector<ObjectHandle>& nodes = *refreshScratch_[refreshDepth_++];
    nodes.clear();
    struct Collect {
        static void Run(GameObject& o, std::vector<ObjectHandle>& out) {
            out.push_back(o.handle());
            for (GameObject* c : o.children()) Run(*c, out);
        }
    };
    Collect::Run(root, nodes);
    for (size_t n = 0; n < nodes.size(); ++n) {
        GameObject* o = registry_.Find(nodes[n]);
        if (!o) continue;
        for (size_t i = 0; i < o->behaviours().size(); ++i) Refresh(o->behaviours()[i].get());
    }
    --refreshDepth_;
}

void Engine::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    // Refresh in creation order; refreshing may open new constructions, which queue anew.
    std::vector<Behaviour*> batch;
    // The depth is zero by now, so each Refresh below acts at once instead of queueing again.
    batch.swap(pendingRefresh_);
    for (Behaviour* b : batch) Refresh(b);
}

void Engine::RunStarts() {
    startScratch_.clear();
    // Swapping the queue out means that a behaviour enabled by one of these Start calls gets its
    // own Start in the next frame.
    startScratch_.swap(startQueue_);
    for (Behaviour* b : startScratch_) {
        b->startQueued_ = false;
        if (b->started_ || b->gameObject().isDestroying()) continue;
        // A behaviour that is inactive by now leaves the queue unstarted; Refresh queues it again
        // when it next becomes active.
        if (b->notifiedActive_) {
            b->started_ = true;
            runningDirty_ = true;
            b->Start();
        }
    }
    startScratch_.clear();
}

void Engine::GatherRunning() {
    updating_.clear();
    lateUpdating_.clear();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        const Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->notifiedActive_) continue;
        if (!b->emptyUpdate_) updating_.push_back(i);
        if (!b->emptyLateUpdate_) lateUpdating_.push_back(i);
    }
    runningDirty_ = false;
    pruneRunning_ = false;
}

void Engine::RunUpdates(bool late) {
    // Most behaviours are pooled and idle, and many running ones have nothing to do in a walk; the
    // walk goes over the list of running ones with something to do, gathered when that last
    // changed. A change made by a call (a behaviour enabled, disabled or started) ends that list:
    // from there on every behaviour up to the walk's end is looked at, as if the list had not been
    // gathered. Leaving out a call that does nothing changes no order.
    const size_t n = behaviours_.size();
    if (runningDirty_ || pruneRunning_) GatherRunning();
    size_t resume = 0;
    for (const size_t i : late ? lateUpdating_ : updating_) {
        if (runningDirty_) break;
        Behaviour* b = behaviours_[i];
        late ? b->LateUpdate() : b->Update();
        // With 2, 5 and 9 gathered, if behaviour 5 enables an already started 7, resume is 6: the
        // gathered walk stops and the loop below goes on from 6, reaching 7 and then 9.
        resume = i + 1;
    }
    if (!runningDirty_) return;
    // The bound n was read before the walk, so behaviours registered during it are not visited.
    for (size_t i = resume; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->notifiedActive_) continue;
        late ? b->LateUpdate() : b->Update();
    }
}

// --- the frame -------------------------------------------------------------------------------

void Engine::SampleClock() {
    const double now = clock_.Now();
    double raw = now - lastRealtime_;
    // Takes the full reading even when the delta is clamped, so time lost in a stall is dropped
    // and not made up later. With a maximum of 0.1, a gap of 2 seconds advances game time by 0.1
    // at scale 1, while realtimeSinceStartup gains the whole 2. A clock that steps back gives a
    // delta of 0.
    lastRealtime_ = now;
    if (raw < 0) raw = 0;
    const double clamped = std::min<double>(raw, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = static_cast<float>(clamped);
    time_.deltaTime = static_cast<float>(clamped * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += clamped;
    time_.realtimeSinceStartup = now - startRealtime_;
    ++time_.frameCount;
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 is carried over. The small
    // tolerance lets a sum that rounding left just short of a step still count as one.
    while (fixedAccumulator_ + 1e-6 >= step && steps < time_.maxFixedStepsPerFrame) {
        time_.inFixedStep = true;
        // Code called from the step reads the step's length as deltaTime; the frame's own value is
        // put back afterwards.
        time_.deltaTime = time_.fixedDeltaTime;
        physics_->FixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        fixedAccumulator_ -= step;
        ++steps;
    }
    // A stall must not spiral: drop the backlog beyond the capped steps.
    if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = step;
}

bool Engine::RunFrame(FrameInput& input) {
    if (!input.Read(*this)) return false;
    RunSteps();
    return true;
}

void Engine::RunFrame() {
    RunSteps();
}

// Input is already filled when this is entered, which is why input_.BeginFrame comes last.
// Destroyed objects go after rendering and the end-of-frame tasks, and compaction follows both
// places that delete objects.
void Engine::RunSteps() {
    views_.BeginFrame();
    SampleClock();
    RunFixedSteps();
    RunStarts();
    RunUpdates(false);
    tasks_.ResumeDue();
    RunUpdates(true);
    if (render_) render_->Render();
    tasks_.ResumeEndOfFrame();
    FlushDestroyed();
    CompleteSceneLoads();
    CompactBehaviours();
    input_.BeginFrame();
}

// --- destruction -------------------------------------------------------------------------------

void Engine::FlushDestroyed() {
    // Walks by index because a destroy call may queue more objects; those are appended and go in
    // this same pass. An object already deleted along with its parent is no longer found by its
    // handle.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        if (GameObject* o = registry_.Find(pendingDestroy_[i])) DestroyNow(o);
    }
    pendingDestroy_.clear();
}

void Engine::NotifyDestroySubtree(GameObject& o) {
    // Scene loads and Shutdown come here without Destroy, so the mark is set again for each
    // object.
    o.destroying_ = true;
    for (auto& b : o.behaviours_) {
        if (b->notifiedActive_) {
            b->notifiedActive_ = false;
            runningDirty_ = true;
            tasks_.StopOwnedBy(b.get());
            b->OnDisable();
        }
    }
    for (auto& b : o.behaviours_) {
        // Stops tasks once more, as OnDisable may have started some. OnDestroy is kept for
        // behaviours that had their OnCreate.
        tasks_.StopOwnedBy(b.get());
        if (b->created_) b->OnDestroy();
    }
    for (size_t i = 0; i < o.children_.size(); ++i) NotifyDestroySubtree(*o.children_[i]);
}

void Engine::DestroyNow(GameObject* object) {
    const ObjectHandle h = object->handle();
    NotifyDestroySubtree(*object);
    // The calls just made may have deleted this object through a nested scene of calls, so the
    // pointer is fetched anew.
    object = registry_.Find(h);
    if (!object) return;
    if (GameObject* p = object->parent_) std::erase(p->children_, object);
    object->parent_ = nullptr;
    DeleteSubtree(object);
}

void Engine::DeleteSubtree(GameObject* o) {
    for (GameObject* c : o->children_) {
        c->parent_ = nullptr;
        DeleteSubtree(c);
    }
    o->children_.clear();
    for (auto& b : o->behaviours_) {
        tasks_.StopOwnedBy(b.get());
        if (b->startQueued_) std::erase(startQueue_, b.get());
        // The slot is emptied rather than erased, since the other behaviours and the gathered
        // lists refer to slots by index.
        behaviours_[b->engineIndex_] = nullptr;
        ++behaviourHoles_;
        runningDirty_ = true;
    }
    physics_->OnObjectDeleted(*o);
    const size_t index = o->ownerIndex_;
    assert(objects_[index].get() == o);
    // Taken out first so that the list is whole again before the object dies. The last object
    // fills the gap: removing slot 2 of 5 moves the one in slot 4 there and updates its
    // ownerIndex_.
    std::unique_ptr<GameObject> dying = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->ownerIndex_ = index;
    }
    objects_.pop_back();
    dying.reset();  // unregisters the handle
}

void Engine::CompactBehaviours() {
    if (behaviourHoles_ == 0) return;
    size_t w = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        // Closes gaps without changing order: A, null, C becomes A, C, and C's index goes from 2
        // to 1. The gathered lists still hold old indexes, so they are marked dirty below.
        b->engineIndex_ = w;
        behaviours_[w++] = b;
    }
    behaviours_.resize(w);
    behaviourHoles_ = 0;
    runningDirty_ = true;
}

// --- scenes ---------------------------------------------------------------------------------------

void Engine::CompleteSceneLoads() {
    if (scenes_.pending_.empty()) return;
    std::vector<SceneManager::Pending> loads;
    // Loads requested while these are being completed collect in the emptied list and wait for the
    // next completion.
    loads.swap(scenes_.pending_);
    for (auto& load : loads) {
        if (load.op->mode == LoadSceneMode::Single) {
            // Root handles are gathered before any deletion, because DestroyNow reorders objects_.
            std::vector<ObjectHandle> roots;
            for (auto& o : objects_) {
                if (!o->parent() && o->scene() != SceneManager::kPersistentScene)
                    roots.push_back(o->handle());
            }
            for (ObjectHandle h : roots) {
                if (GameObject* o = registry_.Find(h)) DestroyNow(o);
            }
            scenes_.loaded_.clear();
        }
        const SceneId id = scenes_.nextId_++;
        scenes_.loaded_.push_back({id, load.op->sceneName, {}});
        KeepSceneAtlases();
        const SceneId previous = scenes_.active_;
        // The new scene is active while it is built, so root objects land in it. An additive load
        // gives the role back only after the construction has closed, so the create and enable
        // calls also see the new scene as active.
        scenes_.active_ = id;
        {
            Construction construction(*this);
            (*load.builder)(*this);
        }
        if (load.op->mode == LoadSceneMode::Additive && previous != 0) scenes_.active_ = previous;
        load.op->isDone = true;
    }
    FlushDestroyed();
}

// Before a scene is built, so that its frames are there when it looks them up, and after the
// scene it replaces is gone, so that the two never hold their pictures side by side.
void Engine::KeepSceneAtlases() {
    if (!render_) return;
    const bool listed = scenes_.WantedAtlases(wantedAtlases_);
    render_->KeepAtlases(wantedAtlases_, !listed);
}

void Engine::KeepAtlasOf(std::string_view sprite) {
    if (!render_) return;
    std::string atlas = render_->AtlasOf(sprite);
    // The kept atlases are worked out again only when AddSceneAtlas returns true.
    if (!atlas.empty() && scenes_.AddSceneAtlas(scenes_.active_, std::move(atlas))) KeepSceneAtlases();
}

void Engine::Shutdown() {
    // Unlike a single scene load, this takes the roots of the persistent scene too.
    std::vector<ObjectHandle> roots;
    for (auto& o : objects_) {
        if (!o->parent()) roots.push_back(o->handle());
    }
    for (ObjectHandle h : roots) {
        if (GameObject* o = registry_.Find(h)) DestroyNow(o);
    }
    pendingDestroy_.clear();
    CompactBehaviours();
}

}  // namespace engine
