#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "services/video_ad_result.h"

namespace vf {

namespace platform {
class IVideoAdService;
}

// The one gateway to the video ad service; a persistent singleton of the static scene.
//
// With m_IsVideoAdsEnable off no ad is ever shown: every request succeeds at once and one with a
// callback reports Finished before it returns. With it on, a request for a placement that is not
// ready returns false and its callback is never called; otherwise the service calls the callback
// once on the main thread after the ad has closed.
//
// While an ad shows, game time stands still: the time scale is set to 0 when the show starts and
// put back to what it was once the ad has closed, before its result is delivered.
class VideoAdManager final : public engine::Behaviour {
public:
    using AdEndEvent = std::function<void(VideoAdResult res)>;

    static VideoAdManager* instance() { return s_instance.Get(); }

    bool m_IsVideoAdsEnable = true;
    static constexpr std::string_view valVideoID = "video";
    static constexpr std::string_view valRewardedVideoID = "rewardedVideo";

    // Set by the scene builder before the object is created.
    void SetService(platform::IVideoAdService* service) { m_Service = service; }
    platform::IVideoAdService* service() const { return m_Service; }

    bool isVideoReady() const;
    bool isRewardedVideoReady() const;
    bool GetAdEnable() const;
    bool GetRewardedAdEnable() const;

    bool OpenVideoAd();
    bool OpenVideoAd(AdEndEvent videoEndEvent, const std::string& gamerSid);
    bool OpenRewardedVideoAd();
    bool OpenRewardedVideoAd(AdEndEvent videoEndEvent, const std::string& gamerSid);

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsReady(std::string_view placement) const;
    bool Open(std::string_view placement, AdEndEvent videoEndEvent, const std::string& gamerSid);
    void FreezeGameTime();
    void RestoreGameTime();

    static inline engine::Ref<VideoAdManager> s_instance;
    platform::IVideoAdService* m_Service = nullptr;
    bool m_TimeFrozen = false;
    float m_ScaleBeforeAd = 1;
    engine::SceneId m_SceneBeforeAd = 0;
};

}  // namespace vf
