/*
 * Passes events and user details to the analytics service, and drops them when there is none. Both
 * event forms end in the same call.
 */
#include "services/analytics_manager.h"

#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"

namespace vf {

void AnalyticsManager::OnCreate() {
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    engine().DontDestroyOnLoad(&gameObject());
}

void AnalyticsManager::CustomEvent(const std::string& name) {
    CustomEvent(name, EventData{});
}

void AnalyticsManager::CustomEvent(const std::string& name, const EventData& dic) {
    if (m_Service) m_Service->CustomEvent(name, dic);
}

void AnalyticsManager::SetUserData(const std::optional<std::string>& id, Gender gender, int birthYear) {
    if (!m_Service || !m_Service->enabled()) return;
    // An absent or empty id is skipped, while gender and birth year still go out.
    if (id && !id->empty()) m_Service->SetUserId(*id);
    m_Service->SetUserGender(gender);
    m_Service->SetUserBirthYear(birthYear);
}

}  // namespace vf
