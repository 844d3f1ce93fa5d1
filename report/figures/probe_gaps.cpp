// Every step is decided against its newer neighbour as it is met, but a
// part's first, whose neighbour lies in the part before it.
#include "report/figures/probe_gaps.h"

#include <algorithm>

void ProbeGaps::Decide(const ProbeGap& step, const ProbeGap& beside)
{
    if (step.Seconds() >= kNoDataSeconds && step.Seconds() >= kNoDataSteps * beside.Seconds())
        gaps_.push_back(step);
}

void ProbeGaps::Step(ProbeGap step)
{
    if (step.to < step.from)
        return;
    if (!head_) {
        head_ = step;
    } else {
        if (!headNext_)
            headNext_ = step;
        Decide(step, *lastStep_);
    }
    lastStep_ = step;
}

void ProbeGaps::JoinOlder(const ProbeGaps& older)
{
    if (!older.any_)
        return;
    if (!any_) {
        *this = older;
        return;
    }
    // The step across, then the older part's first: the rest of its steps were decided beside their own.
    Step({older.first_, last_});
    if (older.head_)
        Step(*older.head_);
    gaps_.insert(gaps_.end(), older.gaps_.begin(), older.gaps_.end());
    if (older.lastStep_)
        lastStep_ = older.lastStep_;
    last_ = older.last_;
}

void ProbeGaps::Finish()
{
    if (head_ && headNext_)
        Decide(*head_, *headNext_);
    else if (head_ && head_->Seconds() >= kNoDataSeconds)
        gaps_.push_back(*head_); // a log of two probes: nothing beside to tell it by
    head_.reset();
    std::sort(gaps_.begin(), gaps_.end(), [](const ProbeGap& a, const ProbeGap& b) { return a.from < b.from; });
}

int64_t ProbeGaps::Seconds() const
{
    return SecondsWithin(INT64_MIN, INT64_MAX);
}

int64_t ProbeGaps::SecondsWithin(int64_t from, int64_t to) const
{
    int64_t seconds = 0;
    for (const ProbeGap& g : gaps_)
        seconds += std::max<int64_t>(0, std::min(to, g.to) - std::max(from, g.from));
    return seconds;
}
