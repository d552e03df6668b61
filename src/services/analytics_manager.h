#pragma once

#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "platform/analytics_service.h"

namespace vf {

// The one gateway to the analytics service; a persistent singleton of the static scene. Events
// go to the service unchanged and its answer is ignored: a disabled or busy service simply does
// not record them.
class AnalyticsManager final : public engine::Behaviour {
public:
    using EventData = platform::AnalyticsData;
    using Gender = platform::AnalyticsGender;

    static AnalyticsManager* instance() { return s_instance.Get(); }

    // Set by the scene builder before the object is created.
    void SetService(platform::IAnalyticsService* service) { m_Service = service; }

    void CustomEvent(const std::string& name);
    void CustomEvent(const std::string& name, const EventData& dic);
    // Only while the service is enabled: sets the user identifier when `id` is given and not
    // empty, then the gender and the birth year.
    void SetUserData(const std::optional<std::string>& id, Gender gender, int birthYear);

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<AnalyticsManager> s_instance;
    platform::IAnalyticsService* m_Service = nullptr;
};

}  // namespace vf
