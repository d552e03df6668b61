#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/delayed_calls.h"
#include "platform/game_services.h"
#include "platform/replay_verifier.h"

namespace vf::platform {

struct LocalGameServicesSettings {
    std::string dataFolder;    // the game's data folder; the files below live in it
    bool signInFails = false;  // sign-in is refused
    int deliveryFrames = 2;    // results reach their callbacks this many Update()s later
    std::string playerId = "local";
    std::string playerName = {};  // none on the desktop: the game names the local player in its language
    // A replay file that may prove a score sent without one (the best run's); empty: none.
    std::string provingReplayFile = {};
    // refused.log is moved to refused.log.1 once it has reached this size (see log_file.h).
    std::uintmax_t refusedLogLimitBytes = std::uintmax_t{64} << 10;
};

// The desktop's game-services platform, kept in files of the data folder:
//   leaderboards/<id>.json  {"leaderboard": id, "scores": [{"player", "name", "score"}, ...]},
//                           the best score of each player
//   leaderboards/<id>.<player>.vfr  the replay of that score, when it came with one
//   leaderboards/refused.log        one line for each score refused for want of proof (kept
//                                   within refusedLogLimitBytes)
//   cloud/<name>.json       {"name", "description", "data"}, one saved game each
//   achievements.json       {"<id>": percent, ...}
// Every file is replaced crash-safely. A damaged file is moved aside to "<file>.damaged-<n>"
// and its content starts afresh; if it cannot be moved aside, the request fails instead.
// Identifiers and saved-game names that could name a file outside their folder are refused.
// With a replay verifier, a score is taken only with a replay that reaches it (re-played away from
// the frame loop; to the centimetre the score counts in, and its float rounding); a score without
// one is taken only where it raises nothing.
// Signed-out requests fail, except viewing, which shows nothing.
class LocalGameServices final : public IGameServices {
public:
    explicit LocalGameServices(LocalGameServicesSettings settings);

    void SetSignInFails(bool fails) { m_Settings.signInFails = fails; }
    void SetDeliveryFrames(int frames) { m_Settings.deliveryFrames = frames; }

    void Initialize(const GameServicesConfig& config) override;
    void Update() override;

    bool IsSignedIn() const override { return m_SignedIn; }
    std::string localPlayerId() const override { return m_SignedIn ? m_Settings.playerId : std::string(); }
    void Authenticate(DoneCallback done) override;
    void SignOut() override;

    void ReportScore(std::string_view leaderboardId, std::int64_t score, DoneCallback done) override;
    void ReportScoreWithReplay(std::string_view leaderboardId, std::int64_t score, const std::string& replay,
                               DoneCallback done) override;
    void SetReplayVerifier(std::unique_ptr<IReplayVerifier> verifier) { m_Verifier = std::move(verifier); }
    // "<leaderboard> <player> <score>: <why>" for each score refused since the start.
    const std::vector<std::string>& refusedScores() const { return m_Refused; }
    std::string ReplayPath(std::string_view leaderboardId) const;
    void ShowLeaderboard(std::string_view leaderboardId) override;
    void CloseLeaderboard() override { m_View = LeaderboardView{}; }
    const LeaderboardView& leaderboardView() const override { return m_View; }

    void ReportAchievement(std::string_view achievementId, double percent, DoneCallback done) override;
    void ShowAchievements() override { m_AchievementsOpen = m_SignedIn; }
    void CloseAchievements() override { m_AchievementsOpen = false; }
    bool achievementsViewOpen() const override { return m_AchievementsOpen; }
    std::vector<AchievementEntry> achievements() const override;

    void OpenSavedGame(std::string_view name, SavedGameSource source, SavedGameConflict conflict,
                       OpenCallback done) override;
    void CommitSavedGame(const SavedGame& game, std::string_view description, std::string bytes,
                         CommitCallback done) override;
    void ReadSavedGame(const SavedGame& game, ReadCallback done) override;

    // The entries of a leaderboard as kept on disk, best first (empty for an unknown one).
    std::vector<LeaderboardEntry> LeaderboardEntries(std::string_view leaderboardId) const;

private:
    struct OpenGame {
        SavedGame game;
        std::string data;
    };

    std::string LeaderboardPath(std::string_view id) const;
    std::string CloudPath(std::string_view name) const;
    std::string AchievementsPath() const;
    bool WriteBestScore(std::string_view leaderboardId, std::int64_t score);
    bool WriteAchievement(std::string_view achievementId, double percent);
    ServiceStatus LoadSavedGame(std::string_view name, OpenGame& out) const;
    // Success when signed in and `game` is the latest open of its name.
    ServiceStatus OpenStatus(const SavedGame& game) const;
    void Deliver(DoneCallback done, bool success);
    std::int64_t KeptScore(std::string_view leaderboardId) const;
    void Refuse(std::string_view leaderboardId, std::int64_t score, const std::string& why);
    void OnReplayChecked(const std::string& leaderboardId, std::int64_t score, const std::string& replay,
                         std::optional<double> meter, const std::string& detail, DoneCallback done);

    LocalGameServicesSettings m_Settings;
    GameServicesConfig m_Config;
    bool m_SignedIn = false;
    bool m_AchievementsOpen = false;
    LeaderboardView m_View;
    std::uint64_t m_NextOpenId = 1;
    std::map<std::string, OpenGame, std::less<>> m_OpenGames;  // by name: the latest open of each
    DelayedCalls m_Calls;
    std::unique_ptr<IReplayVerifier> m_Verifier;
    std::vector<std::string> m_Refused;
};

}  // namespace vf::platform
