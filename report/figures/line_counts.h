// A log's probes, their failures by kind, the span they cover and the
// jitter of its receive times. Knows no platform.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "report/read/log_record.h"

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
    }
    void JoinOlder(const LineCounts& older);

    int64_t Probes() const { return probes_; }
    int64_t Failures(ResultFields::Kind kind) const { return failures_[kind]; }
    int64_t Failed() const { return failures_[0] + failures_[1] + failures_[2]; }
    int64_t Oldest() const { return oldest_; } // seconds; meaningful once a probe is counted
    int64_t Newest() const { return newest_; }
    // The jitter: the mean absolute difference between consecutive receive times; none of fewer than two.
    std::optional<int32_t> Jitter() const;

private:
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
};
