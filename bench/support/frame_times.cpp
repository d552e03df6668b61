/*
 * Measures durations in milliseconds and summarises them. Start stores a clock reading, stopping
 * passes the difference to Add, and the statistics work on the kept samples afterwards.
 */
#include "support/frame_times.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numeric>

namespace bench {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double SteadyMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double FrameTimes::Now() const {
    return m_clock == FrameClock::Steady ? SteadyMs() : ThreadCpuMs();
}

void FrameTimes::Start() {
    m_start = Now();
}

void FrameTimes::StopLess(double ms) {
    Add(Now() - m_start - ms);
}

void FrameTimes::Add(double ms) {
    // The capacity reserved at construction is the limit: below it push_back never reallocates,
    // and later times are dropped.
    if (m_samples.size() < m_samples.capacity()) m_samples.push_back(ms);
}

double FrameTimes::PercentileMs(double p) const {
    if (m_samples.empty()) return 0;
    // Sorts a copy, so samples() stays in recording order.
    std::vector<double> sorted = m_samples;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank over indexes 0 to size - 1: with 5 samples, p = 90 gives 3.6, which rounds to
    // index 4.
    const auto at = static_cast<std::size_t>(std::lround(p / 100 * static_cast<double>(sorted.size() - 1)));
    return sorted[std::min(at, sorted.size() - 1)];
}

double FrameTimes::MeanMs() const {
    if (m_samples.empty()) return 0;
    return std::accumulate(m_samples.begin(), m_samples.end(), 0.0) / static_cast<double>(m_samples.size());
}

double FrameTimes::ShareOverMs(double ms) const {
    if (m_samples.empty()) return 0;
    const auto over = std::count_if(m_samples.begin(), m_samples.end(), [ms](double t) { return t > ms; });
    return static_cast<double>(over) / static_cast<double>(m_samples.size());
}

}  // namespace bench
