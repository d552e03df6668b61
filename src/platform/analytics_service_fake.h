/*
 * Keeps accepted events in order, and the latest user details, in memory for a test to read back.
 * While disabled it refuses events but still records user details.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics_service.h"

namespace vf::platform {

// An analytics service that keeps every event it takes, for tests.
class FakeAnalyticsService final : public IAnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsData data;
    };

    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    bool enabled() const override { return m_Enabled; }
    bool CustomEvent(std::string_view name, const AnalyticsData& data) override {
        if (!m_Enabled) return false;
        // The name is copied into a string, since the view is only good for the duration of the
        // call.
        m_Events.push_back({std::string(name), data});
        return true;
    }
    void SetUserId(std::string_view id) override { m_UserId = std::string(id); }
    void SetUserGender(AnalyticsGender gender) override { m_Gender = gender; }
    void SetUserBirthYear(int birthYear) override { m_BirthYear = birthYear; }

    // Refers to the live list: a further event may move its elements, so do not hold on to one.
    const std::vector<Event>& events() const { return m_Events; }
    const std::optional<std::string>& userId() const { return m_UserId; }
    const std::optional<AnalyticsGender>& gender() const { return m_Gender; }
    const std::optional<int>& birthYear() const { return m_BirthYear; }

private:
    bool m_Enabled = true;
    std::vector<Event> m_Events;
    // Empty until the setter is called, which tells "never set" from an empty id or an Unknown
    // gender.
    std::optional<std::string> m_UserId;
    std::optional<AnalyticsGender> m_Gender;
    std::optional<int> m_BirthYear;
};

}  // namespace vf::platform
