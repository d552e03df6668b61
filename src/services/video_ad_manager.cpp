/*
 * Shows video ads through the service and stops game time meanwhile. The public open methods
 * differ in placement and callback and share Open, which starts the show and freezes time. Update
 * then polls the service and restores time once the ad is gone.
 */
#include "services/video_ad_manager.h"

#include <utility>

#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "platform/video_ad_service.h"

namespace vf {

namespace {

VideoAdResult FromService(platform::AdShowResult r) {
    switch (r) {
        case platform::AdShowResult::Finished:
            return VideoAdResult::Finished;
        case platform::AdShowResult::Skipped:
            return VideoAdResult::Skipped;
        case platform::AdShowResult::Failed:
            break;
    }
    // Failed and any value not listed above end here.
    return VideoAdResult::Failed;
}

}  // namespace

void VideoAdManager::OnCreate() {
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    engine().DontDestroyOnLoad(&gameObject());
}

void VideoAdManager::OnDestroy() {
    // Otherwise the game would stay at time scale 0 with nobody left to restore it.
    if (instance() == this) RestoreGameTime();
}

void VideoAdManager::Update() {
    if (instance() != this || !m_Service) return;
    // Comes before the service's update, which may deliver the result, so the callback finds time
    // running again.
    if (m_TimeFrozen && !m_Service->IsShowing()) RestoreGameTime();
    // Real time, because game time stands still during an ad.
    m_Service->Update(time().realtimeSinceStartup);
    // Catches a show that did not start through Open.
    if (!m_TimeFrozen && m_Service->IsShowing()) FreezeGameTime();
}

bool VideoAdManager::IsReady(std::string_view placement) const {
    return m_Service && m_Service->IsReady(placement);
}

bool VideoAdManager::isVideoReady() const {
    return IsReady(valVideoID);
}
bool VideoAdManager::isRewardedVideoReady() const {
    return IsReady(valRewardedVideoID);
}
bool VideoAdManager::GetAdEnable() const {
    // With ads off a request succeeds at once, so it counts as available.
    return m_IsVideoAdsEnable ? isVideoReady() : true;
}
bool VideoAdManager::GetRewardedAdEnable() const {
    return m_IsVideoAdsEnable ? isRewardedVideoReady() : true;
}

bool VideoAdManager::OpenVideoAd() {
    return Open(valVideoID, nullptr, "");
}
bool VideoAdManager::OpenVideoAd(AdEndEvent videoEndEvent, const std::string& gamerSid) {
    return Open(valVideoID, std::move(videoEndEvent), gamerSid);
}
bool VideoAdManager::OpenRewardedVideoAd() {
    return Open(valRewardedVideoID, nullptr, "");
}
bool VideoAdManager::OpenRewardedVideoAd(AdEndEvent videoEndEvent, const std::string& gamerSid) {
    return Open(valRewardedVideoID, std::move(videoEndEvent), gamerSid);
}

bool VideoAdManager::Open(std::string_view placement, AdEndEvent videoEndEvent, const std::string& gamerSid) {
    if (!m_IsVideoAdsEnable) {
        if (videoEndEvent) videoEndEvent(VideoAdResult::Finished);
        return true;
    }
    if (!IsReady(placement)) return false;
    platform::AdShowCallback callback;
    if (videoEndEvent) {
        callback = [event = std::move(videoEndEvent)](platform::AdShowResult r) { event(FromService(r)); };
    }
    // Time is frozen only after the service accepts; a refused show leaves it running.
    if (!m_Service->Show(placement, std::move(callback), gamerSid)) return false;
    FreezeGameTime();
    return true;
}

void VideoAdManager::FreezeGameTime() {
    // A second freeze would save the 0 set by the first as the scale to restore, and the game
    // would stay stopped.
    if (m_TimeFrozen) return;
    m_TimeFrozen = true;
    m_ScaleBeforeAd = engine().timeScale();
    m_SceneBeforeAd = engine().scenes().activeScene();
    engine().SetTimeScale(0);
}

// A scene loaded while the ad showed has set its own time scale: the one of the scene before it (the
// results' standstill, say) is not put back over it.
void VideoAdManager::RestoreGameTime() {
    if (!m_TimeFrozen) return;
    // Cleared even when the scene has changed, so the next ad saves a fresh scale.
    m_TimeFrozen = false;
    if (engine().scenes().activeScene() == m_SceneBeforeAd) engine().SetTimeScale(m_ScaleBeforeAd);
}

}  // namespace vf
