/*
 * Checks replays by running a program on each in a child process and reading the meter it prints.
 * Verify writes the replay to a scratch folder of its own and starts the child with its output on
 * a pipe; Poll calls Ended on the running checks and hands finished ones to Deliver. Ended
 * collects output, enforces the time limit, reaps the child and removes the folder. A check that
 * could not start waits in the same list, with a pid of -1.
 */
#include "platform/replay_verifier_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/atomic_file.h"

extern char** environ;

namespace vf::platform {
namespace {

// A steady clock, so that setting the system time neither ends a check early nor prolongs it.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "meter 123.456 (the replay claims ...)" as --verify-replay prints it.
std::optional<double> ReachedMeter(const std::string& output) {
    const size_t at = output.rfind("meter ");
    if (at == std::string::npos) return std::nullopt;
    // Skips the 6 characters of "meter "; strtod then stops at the first character that is no part
    // of the number, so "meter 123.456 (the" gives 123.456.
    const char* start = output.c_str() + at + 6;
    char* end = nullptr;
    const double meter = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    return meter;
}

}  // namespace

ProcessReplayVerifier::ProcessReplayVerifier(ProcessReplayVerifierSettings settings)
    : settings_(std::move(settings)) {}

ProcessReplayVerifier::~ProcessReplayVerifier() {
    // Kills and reaps the children still running and removes their folders; their callbacks are
    // not called.
    for (Check& check : checks_) {
        if (check.pid > 0) Ended(check, true);
    }
}

bool ProcessReplayVerifier::Start(const std::string& replay, Check& check, std::string& error) {
    // The process id and a running number keep the folders of several processes and checks apart.
    check.folder =
        settings_.scratchFolder + "/verify-" + std::to_string(::getpid()) + "-" + std::to_string(next_++);
    const std::string file = check.folder + "/run.vfr";
    if (!engine::WriteFileAtomically(file, replay, &error)) return false;
    int pipe[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the child; the copy that adddup2 makes as
    // its standard output stays open.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        error = std::string("no pipe for the check: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string data = check.folder + "/data";
    std::vector<std::string> args = {settings_.program, "--verify-replay",  file, "--data-dir", data,
                                     "--assets",        settings_.assetsDir};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers lead into `args`, which must stay unchanged until the spawn has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned =
        ::posix_spawn(&check.pid, settings_.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        // posix_spawn returns its error number, so the text comes from `spawned` and not from
        // errno.
        error = "cannot start " + settings_.program + ": " + std::strerror(spawned);
        return false;
    }
    ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
    check.output = pipe[0];
    check.startedAt = Seconds();
    return true;
}

void ProcessReplayVerifier::Verify(std::string replay, Done done) {
    Check check;
    check.done = std::move(done);
    std::string error;
    if (!Start(replay, check, error)) {
        std::error_code ec;
        std::filesystem::remove_all(check.folder, ec);
        // Delivered from the next Poll, as every result is.
        check.text = error;
        // A pid of -1 makes Poll skip Ended, and the exit status of -1 makes Deliver report no
        // meter.
        check.pid = -1;
        check.exitStatus = -1;
    }
    checks_.push_back(std::move(check));
}

// Empties the pipe without waiting: it is non-blocking, so read returns -1 once nothing is there,
// and 0 at its end.
void ProcessReplayVerifier::Drain(Check& check) {
    constexpr size_t kKept = 4096;  // the verdict is one line; the rest is not needed
    char buffer[512];
    for (ssize_t n; (n = ::read(check.output, buffer, sizeof buffer)) > 0;) {
        // Output past the limit is still read, then dropped, so that a full pipe does not stall
        // the child. The size is tested before appending, so at most 4095 + 512 = 4607 bytes are
        // kept.
        if (check.text.size() < kKept) check.text.append(buffer, static_cast<size_t>(n));
    }
}

// Returns false while the child runs. With `stop`, or past the time limit, it kills the child and
// waits for its end, so the check is then over.
bool ProcessReplayVerifier::Ended(Check& check, bool stop) {
    Drain(check);
    const bool late = Seconds() - check.startedAt > settings_.timeoutSeconds;
    if (stop || late) ::kill(check.pid, SIGKILL);
    int status = 0;
    if (::waitpid(check.pid, &status, stop || late ? 0 : WNOHANG) == 0) return false;
    // Fetches what the child wrote between the first Drain and its exit.
    Drain(check);
    ::close(check.output);
    check.pid = -1;
    check.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (late) {
        check.exitStatus = -1;
        check.text =
            "the check ran past " + std::to_string(static_cast<int>(settings_.timeoutSeconds)) + " s";
    }
    std::error_code ec;
    std::filesystem::remove_all(check.folder, ec);
    return true;
}

// --verify-replay exits 0 when the claim holds and 1 when it does not; either way it printed the
// meter reached. Anything else means the replay was not played.
void ProcessReplayVerifier::Deliver(Check& check) {
    if (!check.done) return;
    const bool played = check.exitStatus == 0 || check.exitStatus == 1;
    const std::optional<double> meter = played ? ReachedMeter(check.text) : std::nullopt;
    // A claim that does not hold still delivers its meter: exit status 1 with "meter 80.5" gives
    // 80.5, while status 2 gives none.
    check.done(meter, meter ? check.text : "the replay could not be played: " + check.text);
}

void ProcessReplayVerifier::Poll() {
    // Finished checks leave checks_ before any callback runs, since a callback that calls Verify
    // appends to that vector and could move its elements.
    std::vector<Check> ended;
    for (size_t i = 0; i < checks_.size();) {
        if (checks_[i].pid > 0 && !Ended(checks_[i], false)) {
            ++i;
            continue;
        }
        ended.push_back(std::move(checks_[i]));
        // `i` stays, because the next check moves into this place.
        checks_.erase(checks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A result may ask for another check; it waits for the next Poll.
    for (Check& check : ended) Deliver(check);
}

}  // namespace vf::platform
