/*
 * Runs a benchmark and its forked partner in alternation over two pipes, one for each direction. A
 * turn is the single byte 't'; at the end the partner sends a mark, a count and its times over the
 * same pipe, so the reads must follow the order of the writes.
 */
#include "support/taking_turns.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace bench {

namespace {

// write may take fewer bytes than asked for, so the rest is sent in further rounds.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, bytes, size);
        // Zero means the other side has closed its end, which counts as failure here.
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TakingTurns::~TakingTurns() {
    // Closing comes before waiting: a partner blocked in Wait then reads the end of its pipe and
    // can finish, where waitpid would otherwise hang.
    if (toOther_ >= 0) close(toOther_);
    if (fromOther_ >= 0) close(fromOther_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
}

bool TakingTurns::Fork() {
    int down[2];  // benchmark -> partner
    int up[2];    // partner -> benchmark
    if (pipe(down) != 0) return false;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        for (const int fd : {down[0], down[1], up[0], up[1]}) close(fd);
        return false;
    }
    partner_ = pid == 0;
    // Each side keeps only its own ends, so that a side that has gone reads as the end of its pipe.
    close(partner_ ? down[1] : down[0]);
    close(partner_ ? up[0] : up[1]);
    toOther_ = partner_ ? up[1] : down[1];
    fromOther_ = partner_ ? down[0] : up[0];
    child_ = partner_ ? -1 : pid;
    return true;
}

void TakingTurns::Pass() {
    const char turn = 't';
    WriteAll(toOther_, &turn, 1);
}

bool TakingTurns::Wait() {
    char turn = 0;
    return ReadAll(fromOther_, &turn, 1) && turn == 't';
}

void TakingTurns::EndPartner(const std::vector<double>& times, bool ok) {
    // Three times travel as 1 mark byte, 8 count bytes and 24 bytes of doubles.
    const char mark = ok ? 'd' : 'f';
    const uint64_t count = ok ? times.size() : 0;
    if (WriteAll(toOther_, &mark, 1) && WriteAll(toOther_, &count, sizeof count))
        WriteAll(toOther_, times.data(), count * sizeof(double));
    // Skips exit handlers and stdio buffers inherited from the benchmark, which would otherwise
    // run or be written twice.
    _exit(ok ? 0 : 1);
}

bool TakingTurns::ReceiveTimes(std::vector<double>& times) {
    char mark = 0;
    uint64_t count = 0;
    if (!ReadAll(fromOther_, &mark, 1) || mark != 'd' || !ReadAll(fromOther_, &count, sizeof count))
        return false;
    times.resize(count);
    return ReadAll(fromOther_, times.data(), count * sizeof(double));
}

}  // namespace bench
