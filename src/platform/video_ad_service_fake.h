#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/video_ad_service.h"

namespace vf::platform {

// A video ad service whose readiness and results the test sets. A show stays on screen until
// the test ends it with Complete() (or the overlay's Skip()/Close()); its result is delivered
// by the next Update(), like the real service's.
class FakeVideoAdService final : public IVideoAdService {
public:
    struct ShowRequest {
        std::string placement;
        std::string gamerSid;
        bool hasCallback = false;
    };

    bool IsReady(std::string_view placement) const override {
        return m_Ready.count(std::string(placement)) != 0;
    }
    bool Show(std::string_view placement, AdShowCallback callback, std::string_view gamerSid) override {
        if (!IsReady(placement) || m_Showing) return false;
        m_Requests.push_back({std::string(placement), std::string(gamerSid), static_cast<bool>(callback)});
        m_Showing = true;
        m_Placement = placement;
        m_Callback = std::move(callback);
        if (!m_ReadyAfterShow) m_Ready.erase(std::string(placement));
        return true;
    }
    void Update(double realNow) override {
        m_Now = realNow;
        ++m_UpdateCount;
        std::vector<std::pair<AdShowCallback, AdShowResult>> due;
        due.swap(m_Pending);
        for (auto& [callback, result] : due) callback(result);
    }
    bool IsShowing() const override { return m_Showing; }
    AdOverlayState overlay() const override {
        AdOverlayState s;
        s.showing = s.playing = m_Showing;
        s.skipAvailable = m_Showing;
        if (m_Showing) s.placement = m_Placement;
        return s;
    }
    void Skip() override { Complete(AdShowResult::Skipped); }
    void Close() override { Complete(AdShowResult::Finished); }

    // Closes the ad on screen; its result reaches the callback at the next Update().
    void Complete(AdShowResult result) {
        if (!m_Showing) return;
        m_Showing = false;
        if (m_Callback) m_Pending.emplace_back(std::move(m_Callback), result);
        m_Callback = nullptr;
    }
    void SetReady(std::string_view placement, bool ready) {
        if (ready) {
            m_Ready.insert(std::string(placement));
        } else {
            m_Ready.erase(std::string(placement));
        }
    }
    // By default a show uses up its placement's readiness; this keeps it ready.
    void SetReadyAfterShow(bool ready) { m_ReadyAfterShow = ready; }

    const std::vector<ShowRequest>& requests() const { return m_Requests; }
    int updateCount() const { return m_UpdateCount; }
    double lastRealNow() const { return m_Now; }

private:
    std::set<std::string, std::less<>> m_Ready;
    bool m_ReadyAfterShow = false;
    bool m_Showing = false;
    std::string m_Placement;
    AdShowCallback m_Callback;
    std::vector<std::pair<AdShowCallback, AdShowResult>> m_Pending;
    std::vector<ShowRequest> m_Requests;
    int m_UpdateCount = 0;
    double m_Now = 0;
};

}  // namespace vf::platform
