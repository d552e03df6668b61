#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/leaderboard.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

namespace platform {
class IDevice;
class IGameServices;
struct SavedGame;
}  // namespace platform

// The one gateway to the game-services platform: sign-in, leaderboards, achievements and the
// cloud copy of the save record. A persistent singleton of the static scene; at creation it
// configures the platform and starts sign-in.
//
// Cloud requests: CloudSave and CloudLoad return false while signed out (sign-in starts instead
// and no event follows). Otherwise they return true, and exactly one of the operation's two
// events follows, frames later on the main thread: save opens the saved game
// m_CloudSaveFileName (cache or network, the base version kept on a conflict) and commits the
// text with the local date and time as its description; load opens it the same way and reads it.
//
// It is the player data store's leaderboard: the store's start-up submission comes here.
class PlatformServiceManager final : public engine::Behaviour, public ILeaderboard {
public:
    using CloudNormalEvent = std::function<void()>;
    using CloudStringAndMetaEvent = std::function<void(const std::string& data, const std::string& meta)>;

    // Set by the scene builder before the object is created. The device gives the local date and
    // time of a save's description.
    struct Services {
        platform::IGameServices* gameServices = nullptr;
        platform::IDevice* device = nullptr;
    };

    static PlatformServiceManager* instance() { return s_instance.Get(); }

    bool m_IsCloudSaveEnable = false;
    std::string m_CloudSaveFileName;
    CloudNormalEvent sucessCloudSaveEvent;
    CloudNormalEvent failCloudSaveEvent;
    CloudStringAndMetaEvent sucessCloudLoadEvent;
    CloudNormalEvent failCloudLoadEvent;

    void SetServices(const Services& services) { m_Services = services; }

    bool isLogin() const;
    platform::IGameServices* activePlatform() const { return m_Active; }

    void Init();
    void Login();
    void Logout();
    void OpenLeaderBoard();
    void OpenLeaderBoard(const std::string& leaderBoardID);
    // Signed out (sign-in still under way at start-up), the best score per board waits and is sent
    // when the player is signed in.
    void SetLeaderBoardScore(const std::string& leaderBoardID, int data) override;
    // The same with the replay of the run that made the score, which a checking platform re-plays.
    void SetLeaderBoardScore(const std::string& leaderBoardID, int data, std::string replay);
    void OpenAchievement();
    void SetAchievement(const std::string& achieveID);
    void AddProgressAchievement(const std::string& achieveID, float progress);
    bool CloudSave(const std::string& data);
    bool CloudLoad();

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OpenCloudSaveFile(std::function<void(bool opened, const platform::SavedGame&)> then);
    void CommitCloudSave(const platform::SavedGame& game, std::string bytes);
    void ReadCloudSave(const platform::SavedGame& game);
    static void Call(const CloudNormalEvent& event);

    static inline engine::Ref<PlatformServiceManager> s_instance;
    Services m_Services;
    platform::IGameServices* m_Active = nullptr;
    struct PendingScore {
        std::string board;
        int score = 0;
        std::string replay;  // of the run that made it; empty: none came with it
    };
    std::vector<PendingScore> m_PendingScores;
    void Report(const std::string& board, int score, const std::string& replay);
    void SendPendingScores();
};

}  // namespace vf
