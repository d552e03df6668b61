#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vf::platform {

// A value of an event's data: an integer, a number or a text.
using AnalyticsValue = std::variant<std::int64_t, double, std::string>;
// An event's data, from key to value.
using AnalyticsData = std::map<std::string, AnalyticsValue, std::less<>>;

enum class AnalyticsGender { Male, Female, Unknown };

// An analytics service with named custom events. Main thread only; no call blocks on I/O.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual bool enabled() const = 0;
    // Records the event; false when the service did not take it (disabled, or too busy).
    virtual bool CustomEvent(std::string_view name, const AnalyticsData& data) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void SetUserGender(AnalyticsGender gender) = 0;
    virtual void SetUserBirthYear(int birthYear) = 0;
};

}  // namespace vf::platform
