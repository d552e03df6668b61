/*
 * Reads replay files and keeps replays on disk: the latest ones as numbered files in one folder
 * and the best one in a file of its own. Save encodes a replay once, adds it through SaveLastRun
 * and then compares it with what Best loads for the same content. Reading goes through LoadFile,
 * which puts the path before any error.
 */
#include "data/replay_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/whole_file.h"

namespace vf {
namespace {

// A replay is a few kilobytes; a file far larger is not one and is not read whole.
constexpr std::uintmax_t kMaxReplayBytes = 16u << 20;

ReplayRead LoadFile(const std::string& path, const uint64_t* contentHash) {
    ReplayRead result;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = path + ": cannot be read: " + ec.message();
        return result;
    }
    if (size > kMaxReplayBytes) {
        result.error = path + ": " + std::to_string(size) + " bytes is too large for a replay";
        return result;
    }
    const std::optional<std::string> bytes = engine::ReadWholeFile(path);
    if (!bytes) {
        result.error = path + ": cannot be read";
        return result;
    }
    result = contentHash ? ReadReplay(*bytes, *contentHash) : ReadReplayAnyContent(*bytes);
    if (!result.replay) result.error = path + ": " + result.error;
    return result;
}

// The number of a kept run's file, "run-<n>.vfr"; 0 for any other name.
uint64_t RunNumber(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // Nine characters are the shortest name possible: the prefix, one digit and the extension. For
    // example, run-000012.vfr gives 12.
    if (name.size() < 9 || name.rfind("run-", 0) != 0 || file.extension() != ".vfr") return 0;
    uint64_t n = 0;
    for (size_t i = 4; i + 4 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + static_cast<uint64_t>(name[i] - '0');
    }
    return n;
}

}  // namespace

ReplayRead LoadReplayFile(const std::string& path, uint64_t contentHash) {
    return LoadFile(path, &contentHash);
}

ReplayRead LoadReplayFileAnyContent(const std::string& path) {
    return LoadFile(path, nullptr);
}

bool ReplayStore::SaveLastRun(const std::string& bytes, std::string* error) const {
    std::error_code ec;
    std::vector<std::pair<uint64_t, std::filesystem::path>> kept;
    // A folder that cannot be opened, such as one not made yet, leaves kept empty, and numbering
    // starts at 1.
    for (std::filesystem::directory_iterator it(runsFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (const uint64_t n = RunNumber(it->path())) kept.emplace_back(n, it->path());
    }
    std::sort(kept.begin(), kept.end());
    const uint64_t next = kept.empty() ? 1 : kept.back().first + 1;
    char name[32];
    std::snprintf(name, sizeof name, "run-%06llu.vfr", static_cast<unsigned long long>(next));
    // Old files are removed only after this write has succeeded, so a failed save costs no earlier
    // run.
    if (!engine::WriteFileAtomically(runsFolder() + "/" + name, bytes, error)) return false;
    // The newest kKeptRuns stay, the one just written among them.
    const size_t keepOld = kKeptRuns - 1;
    // The first test keeps the unsigned subtraction from wrapping. With keepOld at 2 and five
    // older files, the three lowest numbers go.
    for (size_t i = 0; kept.size() > keepOld && i < kept.size() - keepOld; ++i)
        std::filesystem::remove(kept[i].second, ec);
    return true;
}

bool ReplayStore::Save(const Replay& replay, std::string* error) {
    const std::string bytes = EncodeReplay(replay);
    bool ok = SaveLastRun(bytes, error);
    const ReplayRead best = Best(replay.start.contentHash);
    // A best file that is missing, unreadable or of other content is replaced, and a tie keeps the
    // old one. The write runs even when SaveLastRun failed, but then gets no error pointer, so the
    // first message stays.
    if (!best.replay || replay.claim.meter > best.replay->claim.meter)
        ok = engine::WriteFileAtomically(bestPath(), bytes, ok ? error : nullptr) && ok;
    return ok;
}

ReplayRead ReplayStore::Best(uint64_t contentHash) const {
    return LoadReplayFile(bestPath(), contentHash);
}

}  // namespace vf
