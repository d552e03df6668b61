/*
 * Keeps leaderboards, achievements and saved games as JSON files in one data folder, and answers
 * requests through callbacks queued for a later frame. Requests do their file work at once, except
 * that a score with a replay waits for the verifier; Update must keep running, since it ticks the
 * queue and polls the verifier. With a verifier set, a score that would raise the kept one passes
 * through ReportScoreWithReplay and OnReplayChecked before WriteBestScore stores it. Saved games
 * must be opened first: the id handed out then is what a later read or commit is checked against.
 * Signing out drops those opens and closes the views.
 */
#include "platform/game_services_local.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "engine/atomic_file.h"
#include "engine/whole_file.h"
#include "platform/json_file.h"
#include "platform/log_file.h"

namespace vf::platform {

namespace {

using nlohmann::json;

// Measured before any suffix is added, so the file name on disk is longer by ".json" or, for a
// replay, by the player id and ".vfr".
constexpr size_t kMaxNameBytes = 100;

// Ties are ordered by player id, so the same scores come out in the same order each time: c with
// 70, then a and b with 50 each.
void SortEntries(std::vector<LeaderboardEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.playerId < b.playerId;
    });
}

// The scores of a leaderboard file; nothing when it has the wrong shape.
std::optional<std::vector<LeaderboardEntry>> ParseLeaderboard(const json& file) {
    // The contains test must come before the lookup: operator[] on a const json has no defined
    // result for a missing key.
    if (!file.is_object() || !file.contains("scores") || !file["scores"].is_array()) return std::nullopt;
    std::vector<LeaderboardEntry> out;
    for (const json& row : file["scores"]) {
        // One bad row rejects the whole file, so a rewrite cannot silently lose that row. A score
        // written as 12.0 counts as a float and is rejected too.
        if (!row.is_object() || !row.contains("player") || !row["player"].is_string() ||
            !row.contains("score") || !row["score"].is_number_integer()) {
            return std::nullopt;
        }
        LeaderboardEntry e;
        e.playerId = row["player"].get<std::string>();
        // The name is optional; a row without a text name shows the player id instead.
        e.playerName =
            row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : e.playerId;
        e.score = row["score"].get<std::int64_t>();
        out.push_back(std::move(e));
    }
    return out;
}

// Reads a file of ours. Missing gives null; damaged is moved aside and gives null, or nothing
// when it cannot be moved (then the file must not be replaced).
std::optional<json> ReadOrSetAside(const std::string& path) {
    JsonFileRead r = ReadJsonFile(path);
    if (r.state == JsonFileState::Damaged) {
        // The empty optional tells the caller to stop, while the null json below tells it to start
        // with no content.
        if (!SetAsideDamagedFile(path)) return std::nullopt;
        return json();
    }
    return std::move(r.value);
}

}  // namespace

// Names become part of a path by plain concatenation, so separators, colons, control characters, a
// leading dot and ".." are refused. "level1" passes, "../x" fails on its first dot, and "a..b"
// fails although it holds no separator.
bool IsSafeStorageName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the test
        // against 0x20; as unsigned they pass.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

LocalGameServices::LocalGameServices(LocalGameServicesSettings settings) : m_Settings(std::move(settings)) {}

void LocalGameServices::Initialize(const GameServicesConfig& config) {
    m_Config = config;
}

// The id is inserted unchecked, so callers must have passed it through IsSafeStorageName first.
// The same holds for CloudPath.
std::string LocalGameServices::LeaderboardPath(std::string_view id) const {
    return m_Settings.dataFolder + "/leaderboards/" + std::string(id) + ".json";
}
std::string LocalGameServices::CloudPath(std::string_view name) const {
    return m_Settings.dataFolder + "/cloud/" + std::string(name) + ".json";
}
std::string LocalGameServices::AchievementsPath() const {
    return m_Settings.dataFolder + "/achievements.json";
}

// The outcome is captured now, so a sign-out before the delivery does not change what the callback
// hears.
void LocalGameServices::Deliver(DoneCallback done, bool success) {
    if (!done) return;
    m_Calls.Queue(m_Settings.deliveryFrames, [done = std::move(done), success] { done(success); });
}

void LocalGameServices::Authenticate(DoneCallback done) {
    // Read when the request is made: changing the setting afterwards affects only later sign-ins.
    // The call is queued even without a callback, because it also sets m_SignedIn.
    const bool success = !m_Settings.signInFails;
    // The player counts as signed in from the moment the platform answers.
    m_Calls.Queue(m_Settings.deliveryFrames, [this, done = std::move(done), success] {
        if (success) m_SignedIn = true;
        if (done) done(success);
    });
}

// m_NextOpenId is not reset, so a saved game opened before the sign-out cannot match an open made
// after signing in again.
void LocalGameServices::SignOut() {
    m_SignedIn = false;
    m_View = LeaderboardView{};
    m_AchievementsOpen = false;
    m_OpenGames.clear();
}

// A bad name, an unreadable file and a wrong shape all give the same empty list. Nothing is moved
// aside here; that is left to WriteBestScore.
std::vector<LeaderboardEntry> LocalGameServices::LeaderboardEntries(std::string_view leaderboardId) const {
    if (!IsSafeStorageName(leaderboardId)) return {};
    JsonFileRead r = ReadJsonFile(LeaderboardPath(leaderboardId));
    if (r.state != JsonFileState::Loaded) return {};
    std::vector<LeaderboardEntry> entries =
        ParseLeaderboard(r.value).value_or(std::vector<LeaderboardEntry>{});
    SortEntries(entries);
    return entries;
}

// Rewrites the whole file with the player's row added or raised. True means the kept score is at
// least as good, not that a write took place: with 500 kept, 400 returns true and leaves the file
// alone, while 700 replaces it.
bool LocalGameServices::WriteBestScore(std::string_view leaderboardId, std::int64_t score) {
    const std::string path = LeaderboardPath(leaderboardId);
    std::optional<json> file = ReadOrSetAside(path);
    if (!file) return false;
    std::vector<LeaderboardEntry> entries;
    if (!file->is_null()) {
        auto parsed = ParseLeaderboard(*file);
        // A file of the wrong shape has to be out of the way before the write below, which would
        // otherwise replace its content. Once it is moved, the list starts empty.
        if (!parsed && !SetAsideDamagedFile(path)) return false;
        entries = std::move(parsed).value_or(std::vector<LeaderboardEntry>{});
    }
    auto mine = std::find_if(entries.begin(), entries.end(),
                             [&](const LeaderboardEntry& e) { return e.playerId == m_Settings.playerId; });
    // A player's first score is added whatever its value, even a negative one.
    if (mine == entries.end()) {
        entries.push_back({m_Settings.playerId, m_Settings.playerName, score});
    } else if (score > mine->score) {
        mine->score = score;
        // The stored name changes only together with a higher score.
        mine->playerName = m_Settings.playerName;
    } else {
        return true;  // the kept score is already as good
    }
    SortEntries(entries);
    json rows = json::array();
    for (const LeaderboardEntry& e : entries)
        rows.push_back({{"player", e.playerId}, {"name", e.playerName}, {"score", e.score}});
    return WriteJsonFile(path, {{"leaderboard", std::string(leaderboardId)}, {"scores", std::move(rows)}});
}

void LocalGameServices::Update() {
    // Ticking comes first, so a result queued during Poll does not have its delay shortened by
    // this same frame.
    m_Calls.Tick();
    if (m_Verifier) m_Verifier->Poll();
}

// The player id in the name keeps one replay per player and board, and the extension keeps it out
// of the list ShowLeaderboard builds.
std::string LocalGameServices::ReplayPath(std::string_view leaderboardId) const {
    return m_Settings.dataFolder + "/leaderboards/" + std::string(leaderboardId) + "." + m_Settings.playerId +
           ".vfr";
}

// Reads the file again on each call. INT64_MIN stands for no kept score, so a first score counts
// as raising it.
std::int64_t LocalGameServices::KeptScore(std::string_view leaderboardId) const {
    for (const LeaderboardEntry& e : LeaderboardEntries(leaderboardId)) {
        if (e.playerId == m_Settings.playerId) return e.score;
    }
    return INT64_MIN;
}

// Records one refusal in three places: stderr, refused.log and m_Refused. It does not answer the
// request; the caller still has to do that.
void LocalGameServices::Refuse(std::string_view leaderboardId, std::int64_t score, const std::string& why) {
    std::string line =
        std::string(leaderboardId) + " " + m_Settings.playerId + " " + std::to_string(score) + ": ";
    // Line breaks in the reason become spaces, so that one refusal stays one line of the log.
    for (const char c : why) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    std::fprintf(stderr, "leaderboard: score refused: %s\n", line.c_str());
    std::error_code ec;
    // The folder may not exist yet when no score has been stored. A failure here is ignored, as
    // the refusal stands whether or not it is logged.
    std::filesystem::create_directories(m_Settings.dataFolder + "/leaderboards", ec);
    const std::string log = m_Settings.dataFolder + "/leaderboards/refused.log";
    // Must run before the log is opened, so that the new line goes into the fresh file.
    MoveLogAsideWhenFull(log, m_Settings.refusedLogLimitBytes);
    std::ofstream(log, std::ios::app) << line << '\n';
    m_Refused.push_back(std::move(line));
}

void LocalGameServices::ReportScore(std::string_view leaderboardId, std::int64_t score, DoneCallback done) {
    bool success = m_SignedIn && IsSafeStorageName(leaderboardId);
    // Without proof a score may only repeat what is kept (a zero is no score at all), unless the
    // kept best run's replay proves it.
    if (success && m_Verifier && score > std::max<std::int64_t>(KeptScore(leaderboardId), 0)) {
        // A proving file that cannot be read gives empty text and counts as no replay.
        const std::string replay = m_Settings.provingReplayFile.empty()
                                       ? std::string()
                                       : engine::ReadWholeFile(m_Settings.provingReplayFile).value_or("");
        if (!replay.empty()) {
            // This cannot bounce back here: the other method returns to ReportScore only without a
            // verifier, when signed out or for a bad name, and all three are ruled out by now.
            ReportScoreWithReplay(leaderboardId, score, replay, std::move(done));
            return;
        }
        Refuse(leaderboardId, score, "no replay comes with it");
        success = false;
    }
    success = success && WriteBestScore(leaderboardId, score);
    Deliver(std::move(done), success);
}

void LocalGameServices::ReportScoreWithReplay(std::string_view leaderboardId, std::int64_t score,
                                              const std::string& replay, DoneCallback done) {
    // ReportScore settles these cases: it fails the request when signed out or badly named, and
    // stores the score unproven when there is no verifier. The replay is not kept then.
    if (!m_Verifier || !m_SignedIn || !IsSafeStorageName(leaderboardId)) {
        ReportScore(leaderboardId, score, std::move(done));
        return;
    }
    // The id and replay are copied into the callback because the caller's view and reference may
    // be gone when the answer comes.
    m_Verifier->Verify(replay, [this, id = std::string(leaderboardId), score, replay, done = std::move(done)](
                                   std::optional<double> meter, const std::string& detail) {
        OnReplayChecked(id, score, replay, meter, detail, done);
    });
}

void LocalGameServices::OnReplayChecked(const std::string& leaderboardId, std::int64_t score,
                                        const std::string& replay, std::optional<double> meter,
                                        const std::string& detail, DoneCallback done) {
    // The score counts centimetres, cut to a whole one; the meter is a float of one frame's sums.
    constexpr double kCentimetreTolerance = 1.05;
    // The difference counts both ways, so a replay that goes too far fails as well. For score
    // 1234, 12.35 m is 1 cm off and passes, while 12.36 m is 2 cm off and fails.
    const bool proven = meter && std::abs(*meter * 100.0 - static_cast<double>(score)) < kCentimetreTolerance;
    if (!proven) {
        Refuse(leaderboardId, score,
               meter ? "its replay reaches " + std::to_string(*meter) + " m" : "its replay: " + detail);
        Deliver(std::move(done), false);
        return;
    }
    // Must be worked out before the write; afterwards the kept score would equal this one and the
    // replay would never be stored.
    const bool raises = score > KeptScore(leaderboardId);
    // Sign-in is tested again because the player may have signed out while the replay was being
    // checked.
    bool success = m_SignedIn && WriteBestScore(leaderboardId, score);
    // Written only for a raised score, so a proven but lower run does not replace the replay of
    // the best one.
    if (success && raises) success = engine::WriteFileAtomically(ReplayPath(leaderboardId), replay);
    Deliver(std::move(done), success);
}

void LocalGameServices::ShowLeaderboard(std::string_view leaderboardId) {
    // Resetting first means that a signed-out or refused request leaves the view closed, not
    // showing the previous board.
    m_View = LeaderboardView{};
    if (!m_SignedIn) return;
    // An empty id is allowed through: it asks for the list of boards instead of one board's
    // entries.
    if (!leaderboardId.empty() && !IsSafeStorageName(leaderboardId)) return;
    m_View.open = true;
    m_View.leaderboardId = std::string(leaderboardId);
    if (!leaderboardId.empty()) {
        m_View.entries = LeaderboardEntries(leaderboardId);
        return;
    }
    // With the error code, a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& item :
         std::filesystem::directory_iterator(m_Settings.dataFolder + "/leaderboards", ec)) {
        // Skips replays, the refusal log and files set aside: "a.json.damaged-1" has the extension
        // ".damaged-1". The stem of "a.json" is the board id "a".
        if (item.path().extension() == ".json") m_View.leaderboards.push_back(item.path().stem().string());
    }
    // Directory iteration has no fixed order.
    std::sort(m_View.leaderboards.begin(), m_View.leaderboards.end());
}

// Progress only goes up: with 40 kept, a report of 30 returns true without a write.
bool LocalGameServices::WriteAchievement(std::string_view achievementId, double percent) {
    std::optional<json> file = ReadOrSetAside(AchievementsPath());
    if (!file) return false;
    if (!file->is_object()) file = json::object();
    const std::string id(achievementId);
    // The contains test also keeps operator[] from inserting a null entry for a new id.
    const double kept = (*file).contains(id) && (*file)[id].is_number() ? (*file)[id].get<double>() : 0.0;
    // An unknown id is written even at 0 percent, since kept is 0 there without any entry behind
    // it.
    if (file->contains(id) && kept >= percent) return true;
    (*file)[id] = std::max(kept, percent);
    return WriteJsonFile(AchievementsPath(), *file);
}

void LocalGameServices::ReportAchievement(std::string_view achievementId, double percent, DoneCallback done) {
    // 120 is stored as 100 and -5 as 0. The id needs no file-name check, as it is only a key
    // inside the JSON.
    const double clamped = std::clamp(percent, 0.0, 100.0);
    const bool success = m_SignedIn && !achievementId.empty() && WriteAchievement(achievementId, clamped);
    Deliver(std::move(done), success);
}

// Does not look at the sign-in state. Entries that are not numbers are left out, and the rest come
// in id order, as json keeps its keys sorted.
std::vector<AchievementEntry> LocalGameServices::achievements() const {
    std::vector<AchievementEntry> out;
    JsonFileRead r = ReadJsonFile(AchievementsPath());
    if (r.state != JsonFileState::Loaded || !r.value.is_object()) return out;
    for (const auto& [id, value] : r.value.items()) {
        if (value.is_number()) out.push_back({id, value.get<double>()});
    }
    return out;
}

ServiceStatus LocalGameServices::LoadSavedGame(std::string_view name, OpenGame& out) const {
    const std::string path = CloudPath(name);
    std::optional<json> file = ReadOrSetAside(path);
    if (!file) return ServiceStatus::IoError;
    // Set before the early returns, so a new or restarted game still carries its name, with an
    // empty description and no data.
    out.game.name = std::string(name);
    if (file->is_null()) return ServiceStatus::Success;  // a new saved game
    const bool wellFormed = file->is_object() && file->contains("data") && (*file)["data"].is_string() &&
                            file->contains("description") && (*file)["description"].is_string();
    if (!wellFormed) {
        // Once the malformed file is moved aside, the open succeeds as a new, empty saved game.
        return SetAsideDamagedFile(path) ? ServiceStatus::Success : ServiceStatus::IoError;
    }
    out.data = (*file)["data"].get<std::string>();
    out.game.description = (*file)["description"].get<std::string>();
    return ServiceStatus::Success;
}

void LocalGameServices::OpenSavedGame(std::string_view name, SavedGameSource, SavedGameConflict,
                                      OpenCallback done) {
    // One local copy: there is neither a network to read from nor a conflicting version.
    ServiceStatus status = ServiceStatus::Success;
    OpenGame opened;
    if (!m_SignedIn) {
        status = ServiceStatus::NotSignedIn;
    } else if (!m_Config.savedGamesEnabled) {
        status = ServiceStatus::NotConfigured;
    } else if (!IsSafeStorageName(name)) {
        status = ServiceStatus::BadName;
    } else {
        status = LoadSavedGame(name, opened);
    }
    if (status == ServiceStatus::Success) {
        opened.game.id = m_NextOpenId++;
        // Stored even when there is no callback. The copy must be made before the callback below
        // moves opened.game away.
        m_OpenGames[opened.game.name] = opened;
    }
    if (!done) return;
    m_Calls.Queue(m_Settings.deliveryFrames,
                  [done = std::move(done), status, game = std::move(opened.game)] { done(status, game); });
}

// A saved game is used through its latest open only: an older open of the same name is stale.
ServiceStatus LocalGameServices::OpenStatus(const SavedGame& game) const {
    if (!m_SignedIn) return ServiceStatus::NotSignedIn;
    auto open = m_OpenGames.find(game.name);
    // Opening "slot" twice gives, say, ids 1 and 2; the map then holds 2, and a call with id 1
    // gets NotOpen.
    if (open == m_OpenGames.end() || open->second.game.id != game.id) return ServiceStatus::NotOpen;
    return ServiceStatus::Success;
}

void LocalGameServices::CommitSavedGame(const SavedGame& game, std::string_view description,
                                        std::string bytes, CommitCallback done) {
    ServiceStatus status = OpenStatus(game);
    if (status == ServiceStatus::Success) {
        const json file = {
            {"name", game.name}, {"description", std::string(description)}, {"data", std::move(bytes)}};
        status = WriteJsonFile(CloudPath(game.name), file) ? ServiceStatus::Success : ServiceStatus::IoError;
        // The open is used up even when the write failed, so another commit or read needs a new
        // OpenSavedGame.
        m_OpenGames.erase(game.name);
    }
    if (!done) return;
    m_Calls.Queue(m_Settings.deliveryFrames, [done = std::move(done), status] { done(status); });
}

void LocalGameServices::ReadSavedGame(const SavedGame& game, ReadCallback done) {
    const ServiceStatus status = OpenStatus(game);
    std::string data;
    // Gives the data as it was when opened, without going back to the disk. The find cannot miss,
    // because OpenStatus has just found this name.
    if (status == ServiceStatus::Success) data = m_OpenGames.find(game.name)->second.data;
    if (!done) return;
    m_Calls.Queue(m_Settings.deliveryFrames,
                  [done = std::move(done), status, data = std::move(data)] { done(status, data); });
}

}  // namespace vf::platform
