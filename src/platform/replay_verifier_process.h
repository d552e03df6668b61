#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay_verifier.h"

namespace vf::platform {

struct ProcessReplayVerifierSettings {
    std::string program;        // the game's own binary, run as `program --verify-replay FILE`
    std::string assetsDir;      // handed to it with --assets
    std::string scratchFolder;  // the replay files and the child's data folders go here, and are removed
    double timeoutSeconds = 120;
};

// The desktop's verifier: each replay is checked by a child process of the game's own binary
// (`--verify-replay FILE --data-dir ...`), started without a shell from fixed arguments, its output
// read without blocking once a frame; one that runs past the timeout is stopped and counts as not
// verified.
class ProcessReplayVerifier final : public IReplayVerifier {
public:
    explicit ProcessReplayVerifier(ProcessReplayVerifierSettings settings);
    ~ProcessReplayVerifier() override;

    void Verify(std::string replay, Done done) override;
    void Poll() override;
    size_t running() const { return checks_.size(); }

private:
    struct Check {
        pid_t pid = -1;
        int output = -1;
        std::string text;
        std::string folder;
        double startedAt = 0;
        int exitStatus = -1;
        Done done;
    };
    bool Start(const std::string& replay, Check& check, std::string& error);
    static void Drain(Check& check);
    // True once the child has ended (or, with `stop` or past the timeout, was stopped).
    bool Ended(Check& check, bool stop);
    static void Deliver(Check& check);

    ProcessReplayVerifierSettings settings_;
    std::vector<Check> checks_;
    uint64_t next_ = 1;
};

}  // namespace vf::platform
