/*
 * Keeps one record per started coroutine and resumes it once its wait is over. Start stores the
 * scheduler and slot in the promise and runs the task; a co_await inside it reaches
 * detail::Suspend, which uses both to write the wait into that record. ResumeDue and
 * ResumeEndOfFrame walk the slots, ask IsDue and call Resume, which also frees a task that
 * finished or was told to stop meanwhile. Coroutine frames come from one pool that takes no lock,
 * so tasks must be created and destroyed on one thread.
 */
#include "engine/task_scheduler.h"

#include <array>
#include <cassert>
#include <new>

namespace engine {

namespace {

// Size-class free lists for coroutine frames; memory is kept for reuse, never returned.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // up to 2 KiB frames are pooled

    void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (FreeNode* n = heads_[c]) {
            heads_[c] = n->next;
            return n;
        }
        // Allocates the whole class size, so the block fits whatever frame of that class reuses
        // it: 100 bytes falls in class 1 and gets 128.
        return ::operator new((c + 1) * kGranule);
    }
    void Free(void* p, std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        // The link is written into the freed block itself, so the list needs no memory of its own.
        auto* n = static_cast<FreeNode*>(p);
        n->next = heads_[c];
        heads_[c] = n;
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    // Rounds up to whole granules, counted from 0: 64 bytes gives 0, 65 gives 1, 2048 gives 31,
    // and 2049 gives 32, which goes to the heap.
    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    std::array<FreeNode*, kClasses> heads_{};
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
    return Pool().Allocate(size);
}
// The size must be passed on, as it alone tells which list, or the heap, the block came from.
void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
    Pool().Free(p, size);
}

void detail::Suspend(Task::Handle h, WaitKind kind, double seconds, bool (*pred)(void*), void* ctx) {
    auto& promise = h.promise();
    assert(promise.scheduler != nullptr && "a Task must be started through Behaviour::StartTask");
    promise.scheduler->Suspend(promise.slot, kind, seconds, pred, ctx);
}

TaskScheduler::TaskScheduler(const Time& time) : time_(time) {
    records_.Reserve(256);
}

TaskScheduler::~TaskScheduler() {
    for (uint32_t i = 0; i < records_.slotCount(); ++i) {
        if (records_.IsLive(i) && records_.At(i).handle) records_.At(i).handle.destroy();
    }
}

TaskHandle TaskScheduler::Start(Task task, const void* owner) {
    // From here the record owns the frame; the emptied Task no longer destroys it.
    Task::Handle h = task.Release();
    if (!h) return {};
    const SlotId id = records_.Insert(Record{});
    const uint32_t slot = id.index;
    Record& r = records_.At(slot);
    r.handle = h;
    r.owner = owner;
    r.kind = WaitKind::None;
    r.running = false;
    r.stopRequested = false;
    // Both must be set before Resume, since the first wait reads them.
    h.promise().scheduler = this;
    h.promise().slot = slot;
    // Built before Resume, because the task may finish there and lose its slot.
    const TaskHandle handle{slot, id.generation};
    Resume(slot);
    return handle;
}

void TaskScheduler::Suspend(uint32_t slot, WaitKind kind, double seconds, bool (*pred)(void*), void* ctx) {
    Record& r = records_.At(slot);
    r.kind = kind;
    r.frame = time_.frameCount;
    r.pred = pred;
    r.ctx = ctx;
    if (kind == WaitKind::GameTime) r.until = time_.time + seconds;
    if (kind == WaitKind::RealTime) r.until = time_.realtimeSinceStartup + seconds;
    // IsDue wants a stamp below the current frame. A wait begun in frame 10 before the end step
    // stores 9 and resumes at the end of frame 10; one begun during that step stores 10 and
    // resumes at the end of 11.
    if (kind == WaitKind::EndOfFrame && inEndOfFrame_)
        r.frame = time_.frameCount;  // next frame's end
    else if (kind == WaitKind::EndOfFrame)
        r.frame = time_.frameCount - 1;
}

void TaskScheduler::Resume(uint32_t slot) {
    // While this is set, Stop and StopOwnedBy only leave a request, as a coroutine frame must not
    // be destroyed while it executes.
    records_.At(slot).running = true;
    records_.At(slot).kind = WaitKind::None;
    Task::Handle h = records_.At(slot).handle;
    h.resume();
    Record& r = records_.At(slot);  // the table may have grown while the task ran
    r.running = false;
    // A finished task stays suspended at its final point, so its frame has to be destroyed here.
    if (h.done() || r.stopRequested) Free(slot);
}

void TaskScheduler::Free(uint32_t slot) {
    Task::Handle h = records_.At(slot).handle;
    // The record goes first, so destructors of the task's locals that call Stop on it find it
    // gone.
    records_.Erase(records_.IdAt(slot));
    if (h) h.destroy();
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (!IsRunning(handle)) return;
    Record& r = records_.At(handle.index);
    if (r.running) {
        r.stopRequested = true;
        return;
    }
    Free(handle.index);
}

void TaskScheduler::StopOwnedBy(const void* owner) {
    for (uint32_t i = 0; i < records_.slotCount(); ++i) {
        if (!records_.IsLive(i)) continue;
        Record& r = records_.At(i);
        if (r.owner != owner) continue;
        if (r.running)
            r.stopRequested = true;
        else
            Free(i);
    }
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    if (!handle) return false;
    const Record* r = records_.Get({handle.index, handle.generation});
    return r != nullptr && !r->stopRequested;
}

bool TaskScheduler::IsDue(uint32_t slot, bool endOfFrame) const {
    if (!records_.IsLive(slot)) return false;
    const Record& r = records_.At(slot);
    if (r.running || r.stopRequested) return false;
    if (endOfFrame) return r.kind == WaitKind::EndOfFrame && r.frame < time_.frameCount;
    if (r.frame >= time_.frameCount) return false;  // nothing resumes in the frame it started waiting
    switch (r.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return time_.time >= r.until;
        case WaitKind::RealTime:
            return time_.realtimeSinceStartup >= r.until;
        case WaitKind::Until:
            // The context is the Until object inside the suspended coroutine frame, so it lives as
            // long as the wait.
            return r.pred(r.ctx);
        default:
            return false;
    }
}

void TaskScheduler::ResumeDue() {
    // Slots added during the pass are left for the next one; a task that starts waiting in a
    // reused slot is held back by its frame stamp.
    const uint32_t count = records_.slotCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (IsDue(i, false)) Resume(i);
    }
}

void TaskScheduler::ResumeEndOfFrame() {
    inEndOfFrame_ = true;
    const uint32_t count = records_.slotCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (IsDue(i, true)) Resume(i);
    }
    inEndOfFrame_ = false;
}

size_t TaskScheduler::RunningCount() const {
    return records_.size();
}

}  // namespace engine
