#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vf::platform {

// Writes lines on a background thread so that the frame never waits for I/O. The queue holds
// at most `capacity` lines not yet taken by the writer; a line pushed while it is full is dropped
// and counted. Destruction writes everything still queued, then ends the thread. A build without
// threads (the browser, whose files are in memory) hands each line to the sink as it is pushed.
class AnalyticsWriter {
public:
    // Called on the writer thread with a batch of whole lines, each ending in '\n'; returns
    // false when it could not write them (they are then counted as lost).
    using Sink = std::function<bool(const std::string& lines)>;

    AnalyticsWriter(size_t capacity, Sink sink);
    ~AnalyticsWriter();
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    // Queues one line (without its '\n'); false when the queue is full and the line dropped.
    bool TryPush(std::string line);
    // Waits until every line queued so far has been handed to the sink. For shutdown and tests,
    // never for the frame.
    void Flush();

    std::uint64_t droppedCount() const;
    std::uint64_t writtenCount() const;
    std::uint64_t lostCount() const;

private:
    void Run();
    // Hands the batch to the sink and counts it; called without the lock held.
    void WriteBatch(const std::vector<std::string>& batch, std::string& text);
    static constexpr bool kThreaded =
#ifdef __EMSCRIPTEN__
        false;
#else
        true;
#endif

    const size_t m_Capacity;
    Sink m_Sink;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::vector<std::string> m_Queue;
    std::uint64_t m_Pushed = 0;   // lines accepted
    std::uint64_t m_Handled = 0;  // lines the sink has been given (written or lost)
    std::uint64_t m_Dropped = 0;
    std::uint64_t m_Written = 0;
    std::uint64_t m_Lost = 0;
    bool m_Stop = false;
    std::thread m_Thread;
};

}  // namespace vf::platform
