#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/connection.h"

namespace engine {

// A small list of listeners, called in the order they were added. Each listener stays until its
// token goes (see Connection). A listener added while the event is being raised is first called on
// the next raise; one removed during a raise is not called after its removal.
template <class... Args>
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    [[nodiscard]] Connection AddListener(std::function<void(Args...)> listener) {
        const uint64_t id = ++lastId_;
        listeners_.push_back({id, std::move(listener)});
        return Connection(anchor_.Weak(), [this, id] { Remove(id); });
    }

    void Invoke(Args... args) {
        ++raising_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].call) listeners_[i].call(args...);
        }
        if (--raising_ == 0 && removedDuringRaise_ > 0) {
            std::erase_if(listeners_, [](const Entry& e) { return !e.call; });
            removedDuringRaise_ = 0;
        }
    }

private:
    struct Entry {
        uint64_t id;
        std::function<void(Args...)> call;
    };

    void Remove(uint64_t id) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == listeners_.end()) return;
        if (raising_ > 0) {  // the raise walks the list by index: leave a hole, closed afterwards
            it->call = nullptr;
            ++removedDuringRaise_;
        } else {
            listeners_.erase(it);
        }
    }

    std::vector<Entry> listeners_;
    uint64_t lastId_ = 0;
    int raising_ = 0;
    size_t removedDuringRaise_ = 0;
    ConnectionAnchor anchor_;
};

}  // namespace engine
