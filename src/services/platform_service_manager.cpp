/*
 * Sends sign-in, scores, achievements and cloud saves to one game-services platform. OnCreate
 * picks and configures the platform, then starts sign-in; Update drives it each frame and sends
 * the scores that waited for sign-in. Without a platform, requests do nothing. A cloud request
 * runs as a chain of callbacks, opening the saved game and then committing or reading it, and ends
 * in one of the public event fields.
 */
#include "services/platform_service_manager.h"

#include <algorithm>
#include <utility>

#include "data/data_manager.h"
#include "engine/engine.h"
#include "engine/first_instance.h"
#include "engine/game_object.h"
#include "platform/device.h"
#include "platform/game_services.h"

namespace vf {

using platform::SavedGame;
using platform::ServiceStatus;

void PlatformServiceManager::OnCreate() {
    if (!engine::KeepFirstInstance(*this, s_instance)) return;
    engine().DontDestroyOnLoad(&gameObject());
    // Init must come first: it sets m_Active, without which Login returns at once.
    Init();
    Login();
}

void PlatformServiceManager::OnDestroy() {
    // The store keeps a plain pointer to its leaderboard; it must not outlive this object.
    if (DataManager* data = DataManager::instance(); data && data->leaderboard() == this)
        data->SetLeaderboard(nullptr);
}

void PlatformServiceManager::Update() {
    if (instance() != this || !m_Active) return;
    // The platform is updated before the sign-in test, so a sign-in that completes in this call
    // releases the waiting scores in the same frame.
    m_Active->Update();
    if (!m_PendingScores.empty() && isLogin()) SendPendingScores();
}

void PlatformServiceManager::Init() {
    platform::GameServicesConfig config;
    config.savedGamesEnabled = m_IsCloudSaveEnable;
    // Stays null when no platform was set; the other methods test for that or go through
    // isLogin().
    m_Active = m_Services.gameServices;
    if (m_Active) m_Active->Initialize(config);
}

bool PlatformServiceManager::isLogin() const {
    return m_Active && m_Active->IsSignedIn();
}

void PlatformServiceManager::Login() {
    if (!m_Active || isLogin()) return;
    // No callback is passed: Update notices the sign-in by asking isLogin().
    m_Active->Authenticate(nullptr);
}

void PlatformServiceManager::Logout() {
    if (isLogin()) m_Active->SignOut();
}

void PlatformServiceManager::OpenLeaderBoard() {
    if (!isLogin()) {
        // The request is not remembered: after sign-in the caller has to ask again for the board
        // to show.
        Login();
        return;
    }
    m_Active->ShowLeaderboard("");
}

void PlatformServiceManager::OpenLeaderBoard(const std::string& leaderBoardID) {
    if (!isLogin()) {
        Login();
        return;
    }
    m_Active->ShowLeaderboard(leaderBoardID);
}

void PlatformServiceManager::SetLeaderBoardScore(const std::string& leaderBoardID, int data) {
    SetLeaderBoardScore(leaderBoardID, data, std::string());
}

// Signed in, a score goes straight out. Signed out, the list keeps at most one entry per board:
// with 500 waiting, 400 is ignored and 700 replaces it. Without a platform the score is dropped.
void PlatformServiceManager::SetLeaderBoardScore(const std::string& leaderBoardID, int data,
                                                 std::string replay) {
    if (!m_Active) return;
    if (isLogin()) {
        Report(leaderBoardID, data, replay);
        return;
    }
    for (PendingScore& pending : m_PendingScores) {
        if (pending.board != leaderBoardID) continue;
        // An equal score replaces the waiting one only if that has no replay, so a replay is
        // gained and not lost. A higher score brings its own replay, even an empty one, because
        // the old replay belongs to another run.
        if (data > pending.score || (data == pending.score && pending.replay.empty())) {
            pending.score = data;
            pending.replay = std::move(replay);
        }
        // The board has its entry, whether or not it was replaced, so nothing is appended.
        return;
    }
    m_PendingScores.push_back({leaderBoardID, data, std::move(replay)});
}

// Uses m_Active unchecked; both callers have made sure of it.
void PlatformServiceManager::Report(const std::string& board, int score, const std::string& replay) {
    if (replay.empty())
        m_Active->ReportScore(board, static_cast<std::int64_t>(score), nullptr);
    else
        m_Active->ReportScoreWithReplay(board, static_cast<std::int64_t>(score), replay, nullptr);
}

void PlatformServiceManager::SendPendingScores() {
    // The list is moved out first, so a score added during a report cannot disturb this loop, and
    // none is sent twice.
    const auto pending = std::move(m_PendingScores);
    m_PendingScores.clear();
    for (const PendingScore& score : pending) Report(score.board, score.score, score.replay);
}

void PlatformServiceManager::OpenAchievement() {
    if (m_Active) m_Active->ShowAchievements();
}

void PlatformServiceManager::SetAchievement(const std::string& achieveID) {
    if (m_Active) m_Active->ReportAchievement(achieveID, 100.0, nullptr);
}

void PlatformServiceManager::AddProgressAchievement(const std::string& achieveID, float progress) {
    // Takes a fraction and reports a percentage: 0.25 becomes 25.0. The value is not clamped.
    if (m_Active) m_Active->ReportAchievement(achieveID, static_cast<double>(progress) * 100.0, nullptr);
}

void PlatformServiceManager::Call(const CloudNormalEvent& event) {
    // A copy: the event may assign a new function to its own field while it runs.
    const CloudNormalEvent call = event;
    if (call) call();
}

// Shared first step of save and load. It needs a non-null m_Active, which their sign-in check
// provides.
void PlatformServiceManager::OpenCloudSaveFile(std::function<void(bool opened, const SavedGame&)> then) {
    engine::Ref<PlatformServiceManager> self(this);
    m_Active->OpenSavedGame(m_CloudSaveFileName, platform::SavedGameSource::ReadCacheOrNetwork,
                            platform::SavedGameConflict::KeepBase,
                            [self, then = std::move(then)](ServiceStatus status, const SavedGame& game) {
                                // `then` runs only while this object exists, so the callbacks
                                // given to it may capture a plain `this`.
                                if (self) then(status == ServiceStatus::Success, game);
                            });
}

bool PlatformServiceManager::CloudSave(const std::string& data) {
    if (!isLogin()) {
        Login();
        return false;
    }
    // The text is UTF-8 already; its bytes are kept until the commit.
    OpenCloudSaveFile([this, bytes = data](bool opened, const SavedGame& game) mutable {
        if (!opened) {
            Call(failCloudSaveEvent);
            return;
        }
        // Moves the text out of the callback, which therefore counts on being called once.
        CommitCloudSave(game, std::move(bytes));
    });
    return true;
}

void PlatformServiceManager::CommitCloudSave(const SavedGame& game, std::string bytes) {
    const std::string description =
        m_Services.device ? platform::FormatDateTimeText(m_Services.device->Now()) : std::string();
    engine::Ref<PlatformServiceManager> self(this);
    // This is a new asynchronous step, so the object may be gone again by the time it answers and
    // needs its own check.
    m_Active->CommitSavedGame(game, description, std::move(bytes), [self](ServiceStatus status) {
        if (!self) return;
        Call(status == ServiceStatus::Success ? self->sucessCloudSaveEvent : self->failCloudSaveEvent);
    });
}

bool PlatformServiceManager::CloudLoad() {
    if (!isLogin()) {
        Login();
        return false;
    }
    OpenCloudSaveFile([this](bool opened, const SavedGame& game) {
        if (!opened) {
            Call(failCloudLoadEvent);
            return;
        }
        ReadCloudSave(game);
    });
    return true;
}

void PlatformServiceManager::ReadCloudSave(const SavedGame& game) {
    engine::Ref<PlatformServiceManager> self(this);
    // The description is copied into the callback now, since `game` is a reference and need not
    // last until the read completes.
    m_Active->ReadSavedGame(game,
                            [self, meta = game.description](ServiceStatus status, const std::string& bytes) {
                                if (!self) return;
                                if (status != ServiceStatus::Success) {
                                    Call(self->failCloudLoadEvent);
                                } else if (const CloudStringAndMetaEvent call = self->sucessCloudLoadEvent) {
                                    // Runs a local copy for the same reason as Call does; an unset
                                    // event is skipped by the condition above.
                                    call(bytes, meta);
                                }
                            });
}

}  // namespace vf
