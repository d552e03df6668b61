#pragma once

#include <cstddef>
#include <vector>

// CPU time of single frames on the calling thread, kept without allocating while measuring.
namespace bench {

class FrameTimes {
public:
    explicit FrameTimes(std::size_t capacity) { m_samples.reserve(capacity); }

    void Start();
    void Stop() { StopLess(0); }  // keeps the time since Start, while there is room
    void StopLess(double ms);     // the same, less `ms` spent on something else meanwhile
    void Add(double ms);          // keeps a time measured elsewhere, while there is room
    // The p-th percentile (0..100) of the kept times, in milliseconds; 0 without any.
    double PercentileMs(double p) const;
    std::size_t Count() const { return m_samples.size(); }
    // The share of kept times above `ms`.
    double ShareOverMs(double ms) const;
    const std::vector<double>& samples() const { return m_samples; }

private:
    std::vector<double> m_samples;  // ms
    double m_start = 0;
};

double ThreadCpuMs();

}  // namespace bench
