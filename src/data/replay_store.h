#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/replay.h"

namespace vf {

// The replays kept in the data folder: the best run's beside the player's record, and the last
// few runs' in a folder of their own, the oldest going once there are more than kKeptRuns. Every
// file is replaced crash-safely (a temporary file, synced, renamed over the old one).
class ReplayStore {
public:
    static constexpr size_t kKeptRuns = 5;
    static constexpr const char* kBestFile = "best_run.vfr";
    static constexpr const char* kRunsFolder = "replays";

    explicit ReplayStore(std::string dataFolder) : folder_(std::move(dataFolder)) {}

    // Keeps the replay of a run that has ended: as the newest of the last runs, and as the best
    // when it went deeper than the best kept (or none of this content is kept). False with
    // `error` set when a file could not be written.
    bool Save(const Replay& replay, std::string* error = nullptr);
    // The best run's replay, read for this content.
    ReplayRead Best(uint64_t contentHash) const;
    // A best replay of this content is kept and reads well.
    bool HasBest(uint64_t contentHash) const { return Best(contentHash).replay.has_value(); }

    std::string bestPath() const { return folder_ + "/" + kBestFile; }
    std::string runsFolder() const { return folder_ + "/" + kRunsFolder; }

private:
    bool SaveLastRun(const std::string& bytes, std::string* error) const;

    std::string folder_;
};

// Reads a replay file for this content; the message names the file.
ReplayRead LoadReplayFile(const std::string& path, uint64_t contentHash);
ReplayRead LoadReplayFileAnyContent(const std::string& path);

}  // namespace vf
