/*
 * Moves lines from the pushing thread to the sink through one shared vector. TryPush appends under
 * the mutex, and Run swaps the whole vector out and lets WriteBatch call the sink with the mutex
 * released, so a slow write does not hold up a push. Flush waits by comparing the count of lines
 * accepted with the count handled.
 */
#include "platform/analytics_writer.h"

#include <utility>

namespace vf::platform {

AnalyticsWriter::AnalyticsWriter(size_t capacity, Sink sink) : m_Capacity(capacity), m_Sink(std::move(sink)) {
    m_Queue.reserve(capacity);
    if (kThreaded) m_Thread = std::thread([this] { Run(); });
}

AnalyticsWriter::~AnalyticsWriter() {
    if (!kThreaded) return;  // every line was written as it came
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
}

bool AnalyticsWriter::TryPush(std::string line) {
    {
        std::lock_guard lock(m_Mutex);
        if (m_Queue.size() >= m_Capacity) {
            ++m_Dropped;
            return false;
        }
        m_Queue.push_back(std::move(line));
        ++m_Pushed;
    }
    if (!kThreaded) {
        std::vector<std::string> batch;
        batch.swap(m_Queue);
        std::string text;
        WriteBatch(batch, text);
        return true;
    }
    m_Wake.notify_one();
    return true;
}

void AnalyticsWriter::Flush() {
    std::unique_lock lock(m_Mutex);
    // The target is fixed here, so lines pushed during the wait do not prolong it.
    const std::uint64_t target = m_Pushed;
    m_Done.wait(lock, [&] { return m_Handled >= target; });
}

std::uint64_t AnalyticsWriter::droppedCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Dropped;
}
std::uint64_t AnalyticsWriter::writtenCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Written;
}
std::uint64_t AnalyticsWriter::lostCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Lost;
}

void AnalyticsWriter::Run() {
    std::vector<std::string> batch;
    batch.reserve(m_Capacity);
    std::string text;
    while (true) {
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
            // Tests the queue, not m_Stop: a stop with lines still waiting writes them first and
            // returns on the next round.
            if (m_Queue.empty()) return;  // stopping with nothing left
            // The swap hands the emptied batch's storage back to the queue, so the two buffers
            // alternate.
            batch.swap(m_Queue);
        }
        WriteBatch(batch, text);
        batch.clear();
    }
}

void AnalyticsWriter::WriteBatch(const std::vector<std::string>& batch, std::string& text) {
    text.clear();
    for (const std::string& line : batch) {
        text += line;
        text += '\n';
    }
    const bool ok = m_Sink(text);
    {
        std::lock_guard lock(m_Mutex);
        (ok ? m_Written : m_Lost) += batch.size();
        // Lost lines count as handled too; otherwise a failing sink would leave Flush waiting
        // forever.
        m_Handled += batch.size();
    }
    m_Done.notify_all();
}

}  // namespace vf::platform
