#pragma once

// Interim stand-in for the analytics manager, with its public operations only, so the run's end
// can send its event. The real manager over the platform's analytics service replaces this file.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

// The one gateway to the analytics service; events go to it unchanged.
class AnalyticsManager final : public engine::Behaviour {
public:
    // A value of an event's data: an integer, a number or a text.
    using EventValue = std::variant<std::int64_t, double, std::string>;
    using EventData = std::map<std::string, EventValue, std::less<>>;
    struct Event {
        std::string name;
        EventData data;
    };

    static AnalyticsManager* instance() { return s_instance.Get(); }

    void CustomEvent(const std::string& name) { CustomEvent(name, {}); }
    void CustomEvent(const std::string& name, const EventData& dic) { m_Sent.push_back({name, dic}); }

    // Stand-in service: the events sent so far.
    const std::vector<Event>& sentEvents() const { return m_Sent; }

protected:
    void OnCreate() override {
        if (!instance()) s_instance = this;
    }

private:
    static inline engine::Ref<AnalyticsManager> s_instance;
    std::vector<Event> m_Sent;
};

}  // namespace vf
