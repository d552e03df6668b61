/*
 * Behaviours reach every engine service through object_, which must be set before any of these
 * calls. Enabling and the default updates report back to the engine, while tasks run in its shared
 * task system with this behaviour as owner.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

Engine& Behaviour::engine() const {
    return object_->engine();
}
const Time& Behaviour::time() const {
    return object_->engine().time();
}
Input& Behaviour::input() const {
    return object_->engine().input();
}
Random& Behaviour::random() const {
    return object_->engine().random();
}

void Behaviour::Update() {
    // The flag is set before pruning, so the engine is asked to prune once and later calls return
    // here.
    if (emptyUpdate_) return;
    emptyUpdate_ = true;
    engine().PruneRunning();
}

void Behaviour::LateUpdate() {
    if (emptyLateUpdate_) return;
    emptyLateUpdate_ = true;
    engine().PruneRunning();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().Refresh(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

TaskHandle Behaviour::StartTask(Task task) {
    // Tests notifiedActive_, not isActiveAndEnabled(), so a task can be refused although enabled_
    // is already true.
    if (!notifiedActive_) return {};
    return engine().tasks().Start(std::move(task), this);
}

void Behaviour::StopTask(TaskHandle& handle) {
    engine().tasks().Stop(handle);
    // Clears only the caller's handle; other copies keep their old value.
    handle = {};
}

void Behaviour::StopAllTasks() {
    engine().tasks().StopOwnedBy(this);
}

bool Behaviour::IsTaskRunning(TaskHandle handle) const {
    return engine().tasks().IsRunning(handle);
}

}  // namespace engine
