#pragma once

#include <vector>

// Two processes that take turns on the machine: a benchmark and a partner forked from it, each
// measuring frames of its own app in blocks, so that both are measured in the same seconds. A
// machine shared with others changes its speed from one second to the next; two apps measured one
// after the other in the same process (or in two processes run one after the other) compare the
// machine at two moments as much as the two frames.
namespace bench {

class TakingTurns {
public:
    TakingTurns() = default;
    TakingTurns(const TakingTurns&) = delete;
    TakingTurns& operator=(const TakingTurns&) = delete;
    ~TakingTurns();

    // Forks the partner; false when that failed. Call before either side starts anything with
    // threads or a display (both SDL's and ours start after the fork).
    bool Fork();
    bool partner() const { return partner_; }

    // Gives the turn to the other side.
    void Pass();
    // Waits for the other side to pass the turn back; false when it has gone (ended or failed).
    bool Wait();

    // The partner's last words: its measured times, after which it ends (without returning).
    [[noreturn]] void EndPartner(const std::vector<double>& times, bool ok);
    // The benchmark's side: the partner's times; false when it failed or sent none.
    bool ReceiveTimes(std::vector<double>& times);

private:
    bool partner_ = false;
    int toOther_ = -1;    // this side writes here
    int fromOther_ = -1;  // and reads the other's here
    int child_ = -1;
};

}  // namespace bench
