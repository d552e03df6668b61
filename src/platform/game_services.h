#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vf::platform {

enum class ServiceStatus { Success, NotSignedIn, NotConfigured, BadName, NotOpen, IoError };

// How a saved game is opened: where it is read from, and which version wins a conflict.
enum class SavedGameSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class SavedGameConflict { KeepBase, KeepNewest };

// An opened saved game. `id` names the open request; commit or read it through the service.
struct SavedGame {
    std::uint64_t id = 0;
    std::string name;
    std::string description;  // as written by the last commit; empty for a new one
};

struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;
    std::int64_t score = 0;
};

// What the platform's leaderboard view shows, for the UI to draw.
struct LeaderboardView {
    bool open = false;
    std::string leaderboardId;              // empty: the list of every leaderboard
    std::vector<std::string> leaderboards;  // the list view's identifiers, sorted
    std::vector<LeaderboardEntry> entries;  // best score first; ties by player id
};

struct AchievementEntry {
    std::string id;
    double percent = 0;
};

struct GameServicesConfig {
    bool savedGamesEnabled = false;
};

// A game-services platform: sign-in, leaderboards, achievements and saved games by name.
// Main thread only. Every result reaches its callback from a later Update(), frames after the
// request, never inside the request itself. Callbacks may be empty.
class IGameServices {
public:
    using DoneCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(ServiceStatus, const SavedGame&)>;
    using CommitCallback = std::function<void(ServiceStatus)>;
    using ReadCallback = std::function<void(ServiceStatus, const std::string& bytes)>;

    virtual ~IGameServices() = default;

    virtual void Initialize(const GameServicesConfig& config) = 0;
    // Called once per frame; delivers the results that are due.
    virtual void Update() = 0;

    virtual bool IsSignedIn() const = 0;
    virtual std::string localPlayerId() const = 0;
    virtual void Authenticate(DoneCallback done) = 0;
    virtual void SignOut() = 0;

    virtual void ReportScore(std::string_view leaderboardId, std::int64_t score, DoneCallback done) = 0;
    // The same with the replay of the run that made the score, for a platform that checks it; one
    // that does not reports the score alone.
    virtual void ReportScoreWithReplay(std::string_view leaderboardId, std::int64_t score,
                                       const std::string& /*replay*/, DoneCallback done) {
        ReportScore(leaderboardId, score, std::move(done));
    }
    // Opens the view of one leaderboard, or of the list of all when `leaderboardId` is empty.
    virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
    virtual void CloseLeaderboard() = 0;
    virtual const LeaderboardView& leaderboardView() const = 0;

    // Progress in percent (0..100); an achievement keeps the highest progress reported.
    virtual void ReportAchievement(std::string_view achievementId, double percent, DoneCallback done) = 0;
    virtual void ShowAchievements() = 0;
    virtual void CloseAchievements() = 0;
    virtual bool achievementsViewOpen() const = 0;
    virtual std::vector<AchievementEntry> achievements() const = 0;

    // Opens the saved game `name` (a new, empty one when there is none yet).
    virtual void OpenSavedGame(std::string_view name, SavedGameSource source, SavedGameConflict conflict,
                               OpenCallback done) = 0;
    // Writes `bytes` and `description` to an opened saved game and closes it.
    virtual void CommitSavedGame(const SavedGame& game, std::string_view description, std::string bytes,
                                 CommitCallback done) = 0;
    virtual void ReadSavedGame(const SavedGame& game, ReadCallback done) = 0;
};

// True for a saved-game name or leaderboard identifier that can only name a file inside its
// folder: 1 to 100 bytes, no '/', '\\', ':', control characters or "..", not starting with '.'.
bool IsSafeStorageName(std::string_view name);

}  // namespace vf::platform
