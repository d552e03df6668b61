#pragma once

// Interim stand-in for the advertising manager, with its public operations only, so the run's end
// can be written against it. The real manager over the platform's ad service replaces this file.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "services/video_ad_result.h"

namespace vf {

// The one gateway to the video ads. With m_IsVideoAdsEnable off every request succeeds at once and
// one with a callback reports Finished before it returns. With it on, a request for a placement
// that is not ready returns false and its callback never runs; otherwise the callback runs once
// when the ad has closed.
class VideoAdManager final : public engine::Behaviour {
public:
    using AdEndEvent = std::function<void(VideoAdResult res)>;

    static VideoAdManager* instance() { return s_instance.Get(); }

    bool m_IsVideoAdsEnable = true;
    static constexpr std::string_view valVideoID = "video";
    static constexpr std::string_view valRewardedVideoID = "rewardedVideo";

    bool isVideoReady() const { return IsReady(valVideoID); }
    bool isRewardedVideoReady() const { return IsReady(valRewardedVideoID); }
    bool GetAdEnable() const { return m_IsVideoAdsEnable ? isVideoReady() : true; }
    bool GetRewardedAdEnable() const { return m_IsVideoAdsEnable ? isRewardedVideoReady() : true; }

    bool OpenVideoAd() { return Open(valVideoID, nullptr); }
    bool OpenVideoAd(AdEndEvent videoEndEvent, const std::string& /*gamerSid*/) {
        return Open(valVideoID, std::move(videoEndEvent));
    }
    bool OpenRewardedVideoAd() { return Open(valRewardedVideoID, nullptr); }
    bool OpenRewardedVideoAd(AdEndEvent videoEndEvent, const std::string& /*gamerSid*/) {
        return Open(valRewardedVideoID, std::move(videoEndEvent));
    }

    // Stand-in service: which placements have an ad loaded, and the end of the ad on screen.
    void SetPlacementReady(std::string_view placement, bool ready) {
        if (ready)
            m_Ready.insert(std::string(placement));
        else
            m_Ready.erase(std::string(placement));
    }
    bool isShowing() const { return m_Showing; }
    int showCount() const { return m_ShowCount; }
    // Closes the ad on screen with `result` and reports it to the caller's callback.
    void EndShow(VideoAdResult result) {
        if (!m_Showing) return;
        m_Showing = false;
        AdEndEvent callback = std::exchange(m_Callback, nullptr);
        if (callback) callback(result);
    }

protected:
    void OnCreate() override {
        if (!instance()) s_instance = this;
    }

private:
    bool IsReady(std::string_view placement) const { return m_Ready.count(std::string(placement)) != 0; }
    bool Open(std::string_view placement, AdEndEvent videoEndEvent) {
        if (!m_IsVideoAdsEnable) {
            if (videoEndEvent) videoEndEvent(VideoAdResult::Finished);
            return true;
        }
        if (!IsReady(placement) || m_Showing) return false;
        m_Ready.erase(std::string(placement));
        m_Showing = true;
        ++m_ShowCount;
        m_Callback = std::move(videoEndEvent);
        return true;
    }

    static inline engine::Ref<VideoAdManager> s_instance;
    std::set<std::string, std::less<>> m_Ready;
    bool m_Showing = false;
    int m_ShowCount = 0;
    AdEndEvent m_Callback;
};

}  // namespace vf
