// The stretches of a log without probes: the program was not running, or the
// computer slept. Their time is no line's failure and no line's availability,
// so the page says it apart. A step from one probe to the next is such a gap
// where it is at least kNoDataSeconds and kNoDataSteps times the longer of
// the steps beside it, so a line probed every minute is not taken for one that
// stopped, nor one probe a second late for a stop. Fed newest first like the
// file; a part read apart holds its first and last steps undecided until the
// parts beside it join. Knows no platform.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

constexpr int64_t kNoDataSeconds = 60;
constexpr int64_t kNoDataSteps = 5;

// From the last probe before it to the first after it.
struct ProbeGap {
    int64_t from, to;
    int64_t Seconds() const { return to - from; }
};

class ProbeGaps {
public:
    void Add(int64_t seconds)
    {
        if (any_)
            Step({seconds, last_});
        else
            any_ = true, first_ = seconds;
        last_ = seconds;
    }
    void JoinOlder(const ProbeGaps& older);
    // After the last probe: the first and the last step are decided by the one beside each.
    void Finish();

    // Oldest first, once finished.
    const std::vector<ProbeGap>& Gaps() const { return gaps_; }
    int64_t Seconds() const; // of all the gaps
    // The seconds of the gaps within [from, to).
    int64_t SecondsWithin(int64_t from, int64_t to) const;

private:
    // A step from a newer probe back to an older one; a clock set back is no step.
    void Step(const ProbeGap& step);
    void Decide(const ProbeGap& step, const std::optional<ProbeGap>& newer, const std::optional<ProbeGap>& older);

    bool any_ = false;
    int64_t first_ = 0, last_ = 0;
    int64_t steps_ = 0;
    std::optional<ProbeGap> head_, headNext_;  // the part's first two steps
    std::optional<ProbeGap> beforeLast_, lastStep_; // its last two
    std::vector<ProbeGap> gaps_; // newest first until finished
};
