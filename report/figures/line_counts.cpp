#include "report/figures/line_counts.h"

#include <algorithm>
#include <cstdlib>

void LineCounts::Add(const LogEntry& entry)
{
    const ResultFields& r = entry.result;
    ++probes_;
    ++failures_[r.kind];
    if (r.kind == ResultFields::kSuccess)
        FollowReceives(r.receiveMs, r.receiveMs);
    oldest_ = std::min(oldest_, entry.seconds);
    newest_ = std::max(newest_, entry.seconds);
}

void LineCounts::JoinOlder(const LineCounts& older)
{
    probes_ += older.probes_;
    for (int k = 0; k < 4; ++k)
        failures_[k] += older.failures_[k];
    if (older.anyReceive_) {
        FollowReceives(older.firstReceive_, older.lastReceive_);
        jitterSum_ += older.jitterSum_;
        jitterPairs_ += older.jitterPairs_;
    }
    oldest_ = std::min(oldest_, older.oldest_);
    newest_ = std::max(newest_, older.newest_);
}

void LineCounts::FollowReceives(int32_t first, int32_t last)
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

std::optional<int32_t> LineCounts::Jitter() const
{
    if (jitterPairs_ == 0)
        return std::nullopt;
    return static_cast<int32_t>((jitterSum_ + jitterPairs_ / 2) / jitterPairs_);
}
