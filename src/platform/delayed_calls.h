#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vf::platform {

// Calls queued now and made a given number of Tick()s later, in the order they were queued.
// A call made during Tick() may queue more; those wait for their own frames.
class DelayedCalls {
public:
    void Queue(int frames, std::function<void()> call) { m_Queued.push_back({frames, std::move(call)}); }

    void Tick() {
        m_Due.clear();
        for (size_t i = 0; i < m_Queued.size();) {
            if (--m_Queued[i].framesLeft <= 0) {
                m_Due.push_back(std::move(m_Queued[i].call));
                m_Queued.erase(m_Queued.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (auto& call : m_Due) call();
        m_Due.clear();
    }

    bool empty() const { return m_Queued.empty(); }

private:
    struct Entry {
        int framesLeft;
        std::function<void()> call;
    };
    std::vector<Entry> m_Queued;
    std::vector<std::function<void()>> m_Due;
};

}  // namespace vf::platform
