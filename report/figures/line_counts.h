// A log's probes, their failures by kind, the span they cover and the
// jitter of its receive times. Knows no platform.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "report/read/log_record.h"

// Where the stamps, read newest first, go up: the clock was set back from at to to between two probes.
struct ClockSetBack {
    int64_t at; // the time it read when set back: the last stamp before, and a step of the probes after
    int64_t to; // the first stamp after
};

class LineCounts {
public:
    // Inline: it is called for every line of the log.
    void Add(const LogEntry& entry)
    {
        const ResultFields& r = entry.result;
        ++probes_;
        ++failures_[r.kind];
        if (r.kind == ResultFields::kSuccess)
            FollowReceives(r.receiveMs, r.receiveMs);
        oldest_ = std::min(oldest_, entry.seconds);
        newest_ = std::max(newest_, entry.seconds);
        if (anyStamp_)
            FollowStamps(lastStamp_, entry.seconds);
        else
            anyStamp_ = true, firstStamp_ = entry.seconds;
        lastStamp_ = entry.seconds;
    }
    void JoinOlder(const LineCounts& older);

    int64_t Probes() const { return probes_; }
    int64_t Failures(ResultFields::Kind kind) const { return failures_[kind]; }
    int64_t Failed() const { return failures_[0] + failures_[1] + failures_[2]; }
    int64_t Oldest() const { return oldest_; } // seconds; meaningful once a probe is counted
    int64_t Newest() const { return newest_; }
    // The jitter: the mean absolute difference between consecutive receive times; none of fewer than two.
    std::optional<int32_t> Jitter() const;
    // The time the line probed: the steps from each probe to the next, but where the clock was set back.
    int64_t ProbedSeconds() const { return probedSeconds_; }
    // The clock set back: the kSetBacksKept times it went back furthest, as met; how many times in all.
    const std::vector<ClockSetBack>& SetBacks() const { return setBacks_; }
    int64_t SetBackCount() const { return setBackCount_; }
    static constexpr size_t kSetBacksKept = 8;

private:
    // A probe stamped newer follows one stamped older in the file (newest first).
    void FollowStamps(int64_t newer, int64_t older)
    {
        if (older <= newer) {
            probedSeconds_ += newer - older;
            step_ = newer - older;
            // A set-back met before any step takes the first step after it.
            if (stepPending_)
                setBacks_.back().at += *step_;
            stepPending_ = false;
            return;
        }
        stepPending_ = Keep({older + step_.value_or(0), newer}) && !step_;
        ++setBackCount_;
    }
    // Keeps a set-back among the furthest, last; whether it was.
    bool Keep(const ClockSetBack& b);

    // Receive times from first to last follow the ones met so far.
    void FollowReceives(int32_t first, int32_t last)
    {
        if (anyReceive_) {
            jitterSum_ += std::abs(static_cast<int64_t>(first) - lastReceive_);
            ++jitterPairs_;
        } else {
            anyReceive_ = true;
            firstReceive_ = first;
        }
        lastReceive_ = last;
    }

    int64_t probes_ = 0;
    int64_t failures_[4] = {};
    int64_t oldest_ = INT64_MAX, newest_ = INT64_MIN;
    // The first and the last receive time met, for the pair across a join.
    bool anyReceive_ = false;
    int32_t firstReceive_ = 0, lastReceive_ = 0;
    int64_t jitterSum_ = 0, jitterPairs_ = 0;
    // The first and the last stamp met, in the file's order, for the pair across a join.
    bool anyStamp_ = false;
    int64_t firstStamp_ = 0, lastStamp_ = 0;
    std::optional<int64_t> step_; // the last step from one probe to the next
    bool stepPending_ = false;    // the last set-back waits for a step
    int64_t probedSeconds_ = 0;
    std::vector<ClockSetBack> setBacks_;
    int64_t setBackCount_ = 0;
};
