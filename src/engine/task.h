#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class TaskScheduler;

// A timed task: a C++20 coroutine owned by a behaviour. Write it as a member function returning
// Task and start it with Behaviour::StartTask; it runs at once up to its first wait.
//
//     Task Blink() {
//         while (true) { co_await WaitSeconds(0.5f); Toggle(); }
//     }
//
// Waits: NextFrame, WaitSeconds (game time), WaitRealtime (real time), EndOfFrame, Until(pred).
// Coroutine frames come from a pool, so waiting and restarting allocate nothing after warm-up.
class Task {
public:
    struct promise_type {
        TaskScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Task(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started task; reads as not running once the task has ended or was stopped.
struct TaskHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const TaskHandle&) const = default;
};

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };

namespace detail {
void Suspend(Task::Handle h, WaitKind kind, double seconds, bool (*pred)(void*) = nullptr,
             void* ctx = nullptr);
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::Suspend(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time: stands still while the time scale is 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::Suspend(h, WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time: goes on whatever the time scale.
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::Suspend(h, WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};

// Resumes after rendering, at the end of the current frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::Suspend(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes on the first frame whose task step finds pred() true; no wait at all if it already is.
template <class Pred>
struct Until {
    Pred pred;
    explicit Until(Pred p) : pred(std::move(p)) {}
    bool await_ready() { return pred(); }
    void await_suspend(Task::Handle h) {
        detail::Suspend(
            h, WaitKind::Until, 0, [](void* self) { return static_cast<Until*>(self)->pred(); }, this);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
