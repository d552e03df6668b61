#pragma once

#include <cstddef>
#include <vector>

// Times of single frames, kept without allocating while measuring: the calling thread's CPU time,
// or the steady clock, which costs far less to read. A thread's CPU clock is a system call on most
// machines (about a microsecond on a virtual one), paid in every frame's time; the steady clock
// suits frames of a few microseconds on a core of their own, where a frame's time is its CPU time.
namespace bench {

enum class FrameClock { ThreadCpu, Steady };

class FrameTimes {
public:
    explicit FrameTimes(std::size_t capacity, FrameClock clock = FrameClock::ThreadCpu) : m_clock(clock) {
        m_samples.reserve(capacity);
    }

    void Start();
    void Stop() { StopLess(0); }  // keeps the time since Start, while there is room
    void StopLess(double ms);     // the same, less `ms` spent on something else meanwhile
    void Add(double ms);          // keeps a time measured elsewhere, while there is room
    // The p-th percentile (0..100) of the kept times, in milliseconds; 0 without any.
    double PercentileMs(double p) const;
    // The mean of the kept times, in milliseconds; 0 without any.
    double MeanMs() const;
    std::size_t Count() const { return m_samples.size(); }
    // The share of kept times above `ms`.
    double ShareOverMs(double ms) const;
    const std::vector<double>& samples() const { return m_samples; }

private:
    double Now() const;

    std::vector<double> m_samples;  // ms
    double m_start = 0;
    FrameClock m_clock;
};

double ThreadCpuMs();
double SteadyMs();

}  // namespace bench
