/*
 * Plays a game-services platform for tests. A request is recorded and its outcome settled at once
 * from the scripted status and the sign-in state; only the callback is put into a DelayedCalls
 * queue, which Update() counts down. Changing a status or signing out after a request therefore
 * does not alter the result already on its way. Saved games live in a map by name that tests can
 * read and fill directly.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/delayed_calls.h"
#include "platform/game_services.h"

namespace vf::platform {

// A game-services platform in memory whose answers the test sets. It records every request;
// results are delivered `deliveryFrames` Update()s later, as from the real platform.
class FakeGameServices final : public IGameServices {
public:
    struct ScoreReport {
        std::string leaderboardId;
        std::int64_t score;
        bool signedIn = true;  // the player was signed in when it came (else it is lost)
    };
    struct AchievementReport {
        std::string achievementId;
        double percent;
    };
    // Keeps the source and conflict choice for the test to check; neither affects what the open
    // returns.
    struct OpenRequest {
        std::string name;
        SavedGameSource source;
        SavedGameConflict conflict;
    };
    struct Stored {
        std::string description;
        std::string data;
    };

    // Scripting
    void SetSignInSucceeds(bool succeeds) { m_SignInSucceeds = succeeds; }
    // Takes effect at once and calls nobody back, unlike Authenticate.
    void SetSignedIn(bool signedIn) { m_SignedIn = signedIn; }
    // Applies to requests made from now on; those already queued keep their own count. Both 0 and
    // 1 mean the next Update(), since the count is lowered before it is tested.
    void SetDeliveryFrames(int frames) { m_DeliveryFrames = frames; }
    void SetOpenStatus(ServiceStatus s) { m_OpenStatus = s; }
    void SetCommitStatus(ServiceStatus s) { m_CommitStatus = s; }
    void SetReadStatus(ServiceStatus s) { m_ReadStatus = s; }

    // Records
    const GameServicesConfig& config() const { return m_Config; }
    int initializeCount() const { return m_InitializeCount; }
    int authenticateCount() const { return m_AuthenticateCount; }
    int signOutCount() const { return m_SignOutCount; }
    const std::vector<ScoreReport>& scores() const { return m_Scores; }
    const std::vector<AchievementReport>& achievementReports() const { return m_AchievementReports; }
    const std::vector<OpenRequest>& openRequests() const { return m_OpenRequests; }
    const std::vector<std::string>& shownLeaderboards() const { return m_ShownLeaderboards; }
    // Returned by mutable reference, so a test can plant a saved game before the code under test
    // opens it.
    std::map<std::string, Stored, std::less<>>& storage() { return m_Storage; }
    // True when no callback is still waiting; a test can call Update() until then.
    bool idle() const { return m_Calls.empty(); }

    void Initialize(const GameServicesConfig& config) override {
        m_Config = config;
        ++m_InitializeCount;
    }
    void Update() override { m_Calls.Tick(); }

    bool IsSignedIn() const override { return m_SignedIn; }
    std::string localPlayerId() const override { return m_SignedIn ? "fake-player" : ""; }
    void Authenticate(DoneCallback done) override {
        ++m_AuthenticateCount;
        // The outcome is fixed now, but the player counts as signed in only when the result is
        // delivered. Until then IsSignedIn() keeps its old answer.
        const bool ok = m_SignInSucceeds;
        Later([this, done = std::move(done), ok] {
            // Set before the callback runs, so that code inside it already finds the player signed
            // in and can send requests.
            if (ok) m_SignedIn = true;
            if (done) done(ok);
        });
    }
    void SignOut() override {
        ++m_SignOutCount;
        m_SignedIn = false;
    }

    void ReportScore(std::string_view leaderboardId, std::int64_t score, DoneCallback done) override {
        // Recorded even when signed out; the entry's flag and the false passed to the callback
        // tell that case apart.
        m_Scores.push_back({std::string(leaderboardId), score, m_SignedIn});
        Finish(std::move(done), m_SignedIn);
    }
    void ShowLeaderboard(std::string_view leaderboardId) override {
        m_ShownLeaderboards.emplace_back(leaderboardId);
        // Starts from a fresh view, so nothing of the one shown before remains. The entries stay
        // empty, as no scores are filled in here.
        m_View = LeaderboardView{};
        m_View.open = true;
        m_View.leaderboardId = std::string(leaderboardId);
    }
    void CloseLeaderboard() override { m_View = LeaderboardView{}; }
    const LeaderboardView& leaderboardView() const override { return m_View; }

    void ReportAchievement(std::string_view achievementId, double percent, DoneCallback done) override {
        // Recorded whether or not the player is signed in; only the callback's result shows the
        // difference.
        m_AchievementReports.push_back({std::string(achievementId), percent});
        Finish(std::move(done), m_SignedIn);
    }
    void ShowAchievements() override { m_AchievementsOpen = true; }
    void CloseAchievements() override { m_AchievementsOpen = false; }
    bool achievementsViewOpen() const override { return m_AchievementsOpen; }
    std::vector<AchievementEntry> achievements() const override {
        std::vector<AchievementEntry> out;
        for (const auto& r : m_AchievementReports) out.push_back({r.achievementId, r.percent});
        return out;
    }

    void OpenSavedGame(std::string_view name, SavedGameSource source, SavedGameConflict conflict,
                       OpenCallback done) override {
        m_OpenRequests.push_back({std::string(name), source, conflict});
        // Each open takes a new id, counting from 1, even when it is going to fail.
        SavedGame game{m_NextId++, std::string(name), {}};
        // The map's transparent comparison lets the string_view be looked up without building a
        // string. A name not stored yet keeps an empty description, and nothing is added to the
        // map before a commit.
        if (auto it = m_Storage.find(name); it != m_Storage.end()) game.description = it->second.description;
        const ServiceStatus status = m_SignedIn ? m_OpenStatus : ServiceStatus::NotSignedIn;
        Later([done = std::move(done), status, game = std::move(game)] {
            if (done) done(status, game);
        });
    }
    void CommitSavedGame(const SavedGame& game, std::string_view description, std::string bytes,
                         CommitCallback done) override {
        const ServiceStatus status = m_SignedIn ? m_CommitStatus : ServiceStatus::NotSignedIn;
        // The store changes now, while the callback comes later: a read requested right after the
        // commit already gets the new bytes. A status other than Success leaves the old contents
        // untouched. The game is found by its name, and its id is not checked.
        if (status == ServiceStatus::Success)
            m_Storage[game.name] = {std::string(description), std::move(bytes)};
        Later([done = std::move(done), status] {
            if (done) done(status);
        });
    }
    void ReadSavedGame(const SavedGame& game, ReadCallback done) override {
        const ServiceStatus status = m_SignedIn ? m_ReadStatus : ServiceStatus::NotSignedIn;
        std::string data;
        // The bytes are copied at the time of the request, so a commit made before delivery does
        // not change them. They are passed on even with a failing status, and are empty for an
        // unknown name.
        if (auto it = m_Storage.find(game.name); it != m_Storage.end()) data = it->second.data;
        Later([done = std::move(done), status, data = std::move(data)] {
            if (done) done(status, data);
        });
    }

private:
    template <class F>
    void Later(F call) {
        // A request made from inside a callback joins the queue for a later Update(), so callbacks
        // do not nest.
        m_Calls.Queue(m_DeliveryFrames, std::move(call));
    }
    void Finish(DoneCallback done, bool ok) {
        Later([done = std::move(done), ok] {
            // Calling an empty std::function would throw, and callers may pass one.
            if (done) done(ok);
        });
    }

    bool m_SignInSucceeds = true;
    // Starts signed out, so a test must authenticate or call SetSignedIn before scores and saved
    // games succeed.
    bool m_SignedIn = false;
    // With 2, the first Update() lowers the count to 1 and the second delivers.
    int m_DeliveryFrames = 2;
    ServiceStatus m_OpenStatus = ServiceStatus::Success;
    ServiceStatus m_CommitStatus = ServiceStatus::Success;
    ServiceStatus m_ReadStatus = ServiceStatus::Success;
    GameServicesConfig m_Config;
    int m_InitializeCount = 0;
    int m_AuthenticateCount = 0;
    int m_SignOutCount = 0;
    std::uint64_t m_NextId = 1;
    std::vector<ScoreReport> m_Scores;
    std::vector<AchievementReport> m_AchievementReports;
    std::vector<OpenRequest> m_OpenRequests;
    std::vector<std::string> m_ShownLeaderboards;
    std::map<std::string, Stored, std::less<>> m_Storage;
    LeaderboardView m_View;
    bool m_AchievementsOpen = false;
    // The waiting callbacks belong to this object, so those not yet delivered are discarded with
    // it.
    DelayedCalls m_Calls;
};

}  // namespace vf::platform
