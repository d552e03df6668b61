#pragma once

// Interim stand-in for the game-services manager, with the leaderboard submission only, so the
// results can hand their score on. The real manager over the game-services platform replaces it.

#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace vf {

class PlatformServiceManager final : public engine::Behaviour {
public:
    static PlatformServiceManager* instance() { return s_instance.Get(); }

    void SetLeaderBoardScore(const std::string& leaderBoardID, int data) {
        m_Submitted.emplace_back(leaderBoardID, data);
    }

    // Stand-in platform: the scores submitted so far.
    const std::vector<std::pair<std::string, int>>& submittedScores() const { return m_Submitted; }

protected:
    void OnCreate() override {
        if (!instance()) s_instance = this;
    }

private:
    static inline engine::Ref<PlatformServiceManager> s_instance;
    std::vector<std::pair<std::string, int>> m_Submitted;
};

}  // namespace vf
