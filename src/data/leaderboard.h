#pragma once

#include <string>

namespace vf {

// The leaderboard of the game-services layer as the player data store uses it.
class ILeaderboard {
public:
    virtual ~ILeaderboard() = default;

    // Reports the integer score `data` to the leaderboard `leaderBoardID`; the outcome is ignored.
    virtual void SetLeaderBoardScore(const std::string& leaderBoardID, int data) = 0;
};

}  // namespace vf
