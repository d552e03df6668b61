#pragma once

#include <cstdint>
#include <vector>

#include "engine/clock.h"
#include "engine/slot_map.h"
#include "engine/task.h"

namespace engine {

// Runs the timed tasks of all behaviours. Each task belongs to an owner (a behaviour) and ends
// with it. The scheduler reads the frame's time, sampled once per frame, so every task sees the
// same clock.
class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Starts a task and runs it up to its first wait. Gives a handle that reads as not running
    // if the task finished at once.
    TaskHandle Start(Task task, const void* owner);
    void Stop(TaskHandle handle);
    void StopOwnedBy(const void* owner);
    bool IsRunning(TaskHandle handle) const;

    // Frame step: resumes tasks waiting for a later frame, game time, real time or a condition.
    void ResumeDue();
    // End of frame: resumes tasks waiting for the end of the frame.
    void ResumeEndOfFrame();

    size_t RunningCount() const;

    void Suspend(uint32_t slot, WaitKind kind, double seconds, bool (*pred)(void*), void* ctx);

private:
    struct Record {
        Task::Handle handle;
        const void* owner = nullptr;
        WaitKind kind = WaitKind::None;
        int64_t frame = 0;
        double until = 0;
        bool (*pred)(void*) = nullptr;
        void* ctx = nullptr;
        bool running = false;
        bool stopRequested = false;
    };

    bool IsDue(uint32_t slot, bool endOfFrame) const;
    void Resume(uint32_t slot);
    void Free(uint32_t slot);

    const Time& time_;
    SlotMap<Record> records_;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
