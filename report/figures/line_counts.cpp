/*
 * Adds an older part's counts to a newer one's, taking the receive difference and the time step
 * between them from the ends each part holds; also bounds the set-backs kept and averages the
 * jitter.
 */
#include "report/figures/line_counts.h"

#include <algorithm>

void LineCounts::JoinOlder(const LineCounts& older)
{
    probes_ += older.probes_;
    for (int k = 0; k < 4; ++k)
        failures_[k] += older.failures_[k];
    if (older.anyReceive_) {
        // Adds the pair across the join: 20 ms last here and 26 first in older add 6 and one pair.
        FollowReceives(older.firstReceive_, older.lastReceive_);
        jitterSum_ += older.jitterSum_;
        jitterPairs_ += older.jitterPairs_;
    }
    oldest_ = std::min(oldest_, older.oldest_);
    newest_ = std::max(newest_, older.newest_);
    if (!older.anyStamp_)
        return;
    if (anyStamp_)
        FollowStamps(lastStamp_, older.firstStamp_);
    else
        anyStamp_ = true, firstStamp_ = older.firstStamp_;
    lastStamp_ = older.lastStamp_;
    probedSeconds_ += older.probedSeconds_;
    for (const ClockSetBack& b : older.setBacks_)
        Keep(b);
    setBackCount_ += older.setBackCount_;
}

bool LineCounts::Keep(const ClockSetBack& b)
{
    // Small steps back (a clock kept in time) must not crowd out the one that repeats an hour.
    if (setBacks_.size() == kSetBacksKept) {
        const auto least = std::min_element(setBacks_.begin(), setBacks_.end(), [](const ClockSetBack& x, const ClockSetBack& y) {
            return x.at - x.to < y.at - y.to;
        });
        // On a tie the one already kept stays.
        if (least->at - least->to >= b.at - b.to)
            return false;
        setBacks_.erase(least);
    }
    setBacks_.push_back(b);
    return true;
}

std::optional<int32_t> LineCounts::Jitter() const
{
    if (jitterPairs_ == 0)
        return std::nullopt;
    // Half the divisor rounds to nearest: 7 over 2 pairs gives (7 + 1) / 2 = 4.
    return static_cast<int32_t>((jitterSum_ + jitterPairs_ / 2) / jitterPairs_);
}
