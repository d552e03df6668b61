/*
 * Simulates video ads on a timer, and reads the command-line flags that tune it. Update() sets the
 * clock that everything else measures by, hands out results queued earlier, marks placements
 * loaded and moves the ad from playing to end card to closed. Show() begins an ad, and each way of
 * ending one goes through Finish(), which queues the result and starts the placement loading
 * again. Nothing is ready before the first Update().
 */
#include "platform/video_ad_service_local.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace vf::platform {

namespace {

bool ParseSeconds(std::string_view text, double& out) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "3s", and isfinite is needed because from_chars
    // accepts "inf" and "nan". The output is written only on success, so a bad flag leaves the
    // setting alone.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return false;
    out = value;
    return true;
}

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        // A missing comma counts as one at the end. "video,,rewardedVideo" has commas at 5 and 6,
        // giving "video", a skipped empty piece, then the piece from 7 to 20; start becomes 21 and
        // the loop ends.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) out.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

FlagResult ApplyVideoAdFlag(std::string_view arg, VideoAdSettings& settings) {
    constexpr std::string_view kNeverReady = "--ads-never-ready=";
    constexpr std::string_view kLoadDelay = "--ads-load-delay=";
    if (arg == "--ads-fail") {
        settings.failShows = true;
        return FlagResult::Applied;
    }
    if (arg.starts_with(kNeverReady)) {
        std::vector<std::string> names = SplitList(arg.substr(kNeverReady.size()));
        for (const std::string& n : names) {
            if (n != LocalVideoAdService::kVideo && n != LocalVideoAdService::kRewardedVideo) {
                return FlagResult::Invalid;
            }
        }
        if (names.empty()) return FlagResult::Invalid;
        settings.neverReady = std::move(names);
        return FlagResult::Applied;
    }
    if (arg.starts_with(kLoadDelay)) {
        return ParseSeconds(arg.substr(kLoadDelay.size()), settings.loadDelaySeconds) ? FlagResult::Applied
                                                                                      : FlagResult::Invalid;
    }
    return FlagResult::NotRecognised;
}

LocalVideoAdService::LocalVideoAdService(VideoAdSettings settings) : m_Settings(std::move(settings)) {
    m_Placements[0].name = kVideo;
    m_Placements[1].name = kRewardedVideo;
    for (Placement& p : m_Placements) {
        p.neverReady = std::find(m_Settings.neverReady.begin(), m_Settings.neverReady.end(), p.name) !=
                       m_Settings.neverReady.end();
    }
}

LocalVideoAdService::Placement* LocalVideoAdService::Find(std::string_view name) {
    for (Placement& p : m_Placements) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const LocalVideoAdService::Placement* LocalVideoAdService::Find(std::string_view name) const {
    return const_cast<LocalVideoAdService*>(this)->Find(name);
}

bool LocalVideoAdService::IsReady(std::string_view placement) const {
    const Placement* p = Find(placement);
    return p && p->loaded;
}

void LocalVideoAdService::StartLoading(Placement& p) {
    p.loaded = false;
    p.loading = !p.neverReady;
    p.readyAt = m_Now + m_Settings.loadDelaySeconds;
}

bool LocalVideoAdService::Show(std::string_view placement, AdShowCallback callback,
                               std::string_view gamerSid) {
    Placement* p = Find(placement);
    if (!p || !p->loaded || IsShowing()) return false;
    p->loaded = false;
    m_LastGamerSid = gamerSid;
    m_Showing = p;
    m_Callback = std::move(callback);
    m_Phase = Phase::Playing;
    m_PhaseStart = m_Now;
    // The failure is queued like any other result, so Show() still returns true and the callback
    // gets Failed from a later Update().
    if (m_Settings.failShows) Finish(AdShowResult::Failed);
    return true;
}

void LocalVideoAdService::Finish(AdShowResult result) {
    if (m_Callback) m_Pending.push_back({std::move(m_Callback), result});
    m_Callback = nullptr;
    if (m_Showing) StartLoading(*m_Showing);
    m_Showing = nullptr;
    m_Phase = Phase::Idle;
}

void LocalVideoAdService::Update(double realNow) {
    m_Now = realNow;
    // Loading waits for the first Update() because m_Now is 0 until then: with a clock already at
    // 500 and a delay of 3, readyAt would be 3 and the delay would be lost.
    if (!m_Started) {
        m_Started = true;
        for (Placement& p : m_Placements) StartLoading(p);
    }
    // Runs before the overlay advances, so an ad that times out in this call reports in the next
    // one.
    DeliverPending();
    for (Placement& p : m_Placements) {
        if (p.loading && m_Now >= p.readyAt) {
            p.loading = false;
            p.loaded = true;
        }
    }
    AdvanceOverlay();
}

void LocalVideoAdService::DeliverPending() {
    // Callbacks may show another ad, which queues into m_Pending for a later frame.
    m_Delivering.swap(m_Pending);
    for (PendingResult& r : m_Delivering) r.callback(r.result);
    m_Delivering.clear();
}

void LocalVideoAdService::AdvanceOverlay() {
    if (m_Phase == Phase::Playing && m_Now - m_PhaseStart >= m_Settings.adSeconds) {
        m_Phase = Phase::EndCard;
        // The end card is timed from this Update(), not from the exact end of the video, so a long
        // frame does not swallow it: with 5 and 3 seconds, a jump from 0 to 20 keeps the card
        // until 23.
        m_PhaseStart = m_Now;
    }
    if (m_Phase == Phase::EndCard && m_Now - m_PhaseStart >= m_Settings.endCardSeconds) {
        Finish(AdShowResult::Finished);
    }
}

AdOverlayState LocalVideoAdService::overlay() const {
    AdOverlayState s;
    if (m_Phase == Phase::Idle) return s;
    s.showing = true;
    // The pointer is set whenever the phase is not Idle: Show() sets both and Finish() clears
    // both.
    s.placement = m_Showing->name;
    if (m_Phase == Phase::Playing) {
        const double elapsed = m_Now - m_PhaseStart;
        s.playing = true;
        s.secondsLeft = std::max(0.0, m_Settings.adSeconds - elapsed);
        s.skipAvailable = elapsed >= m_Settings.skipAfterSeconds;
    } else {
        s.closeAvailable = true;
    }
    return s;
}

void LocalVideoAdService::Skip() {
    // The flag is false when idle and on the end card, so a stray press does nothing.
    if (overlay().skipAvailable) Finish(AdShowResult::Skipped);
}

void LocalVideoAdService::Close() {
    if (m_Phase == Phase::EndCard) {
        Finish(AdShowResult::Finished);
    } else {
        Skip();
    }
}

}  // namespace vf::platform
