#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vf::platform {

// Plays a run's replay again away from the frame loop and tells the meter it reaches, so that a
// leaderboard can take a score only with the run that proves it. Main thread; results come from a
// later Poll(), never inside Verify.
class IReplayVerifier {
public:
    // The meter the replay reached, or none with the reason when it could not be played.
    using Done = std::function<void(std::optional<double> meter, const std::string& detail)>;

    virtual ~IReplayVerifier() = default;
    virtual void Verify(std::string replay, Done done) = 0;
    // Called once per frame: delivers the checks that have finished, and waits for none.
    virtual void Poll() = 0;
};

}  // namespace vf::platform
