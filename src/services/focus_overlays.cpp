/*
 * Collects the canvas of each service overlay that exists and has a screen, the ad's first. A
 * missing overlay leaves no gap in the list, and a hidden screen's canvas is listed too.
 */
#include "services/focus_overlays.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "services/leaderboard_overlay.h"
#include "services/video_ad_overlay.h"

namespace vf {

std::vector<engine::Ref<engine::Canvas>> FocusOverlays() {
    std::vector<engine::Ref<engine::Canvas>> canvases;
    const VideoAdOverlay* ad = VideoAdOverlay::instance();
    if (ad && ad->m_Screen) canvases.emplace_back(ad->m_Screen->GetComponent<engine::Canvas>());
    const LeaderboardOverlay* board = LeaderboardOverlay::instance();
    if (board && board->m_Screen) canvases.emplace_back(board->m_Screen->GetComponent<engine::Canvas>());
    return canvases;
}

}  // namespace vf
