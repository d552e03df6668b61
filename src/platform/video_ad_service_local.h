#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video_ad_service.h"

namespace vf::platform {

// The desktop's video ad service: plays an ad of our own in an overlay that the UI draws from
// overlay(). Placements "video" and "rewardedVideo" start loading at the first Update() and
// are ready `loadDelaySeconds` later; a shown ad makes its placement load again from the moment
// it closes. An ad plays `adSeconds`, offers skipping after `skipAfterSeconds`, then shows an
// end card that closes on Close() or by itself after `endCardSeconds`. The result is queued
// when the ad closes and delivered by the next Update().
class LocalVideoAdService final : public IVideoAdService {
public:
    static constexpr std::string_view kVideo = "video";
    static constexpr std::string_view kRewardedVideo = "rewardedVideo";

    explicit LocalVideoAdService(VideoAdSettings settings = {});

    bool IsReady(std::string_view placement) const override;
    bool Show(std::string_view placement, AdShowCallback callback, std::string_view gamerSid) override;
    void Update(double realNow) override;
    bool IsShowing() const override { return m_Phase != Phase::Idle; }
    AdOverlayState overlay() const override;
    void Skip() override;
    void Close() override;

    const std::string& lastGamerSid() const { return m_LastGamerSid; }

private:
    enum class Phase { Idle, Playing, EndCard };
    struct Placement {
        std::string_view name;
        bool neverReady = false;
        bool loading = false;
        bool loaded = false;
        double readyAt = 0;
    };
    struct PendingResult {
        AdShowCallback callback;
        AdShowResult result;
    };

    Placement* Find(std::string_view name);
    const Placement* Find(std::string_view name) const;
    void StartLoading(Placement& p);
    void Finish(AdShowResult result);
    void DeliverPending();
    void AdvanceOverlay();

    VideoAdSettings m_Settings;
    std::array<Placement, 2> m_Placements;
    bool m_Started = false;
    double m_Now = 0;
    Phase m_Phase = Phase::Idle;
    double m_PhaseStart = 0;
    Placement* m_Showing = nullptr;
    AdShowCallback m_Callback;
    std::string m_LastGamerSid;
    std::vector<PendingResult> m_Pending;
    std::vector<PendingResult> m_Delivering;
};

}  // namespace vf::platform
