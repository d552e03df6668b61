#pragma once

#include <cstdint>

namespace engine {

// Source of real (wall) time in seconds, monotonic. The engine samples it once per frame.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override;
};

// A clock that moves only when told to: tests and the headless runner step it by hand.
class FakeClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

// Frame timing as every behaviour sees it during one frame.
struct Time {
    float deltaTime = 0;              // game time of this frame (scaled)
    float unscaledDeltaTime = 0;      // real time of this frame, clamped
    double time = 0;                  // game seconds since start
    double unscaledTime = 0;          // clamped real seconds since start
    double realtimeSinceStartup = 0;  // real seconds since start, never clamped
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;  // a longer frame counts as this long
    int maxFixedStepsPerFrame = 5;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
