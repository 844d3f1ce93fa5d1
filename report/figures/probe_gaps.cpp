// A step is decided once the steps on both sides of it are met: as the next
// one comes, but for a part's first, whose newer side lies in the part before
// it, and its last, whose older side lies in the part after it.
#include "report/figures/probe_gaps.h"

#include <algorithm>

void ProbeGaps::Decide(const ProbeGap& step, const std::optional<ProbeGap>& newer, const std::optional<ProbeGap>& older)
{
    const int64_t beside = std::max(newer ? newer->Seconds() : 0, older ? older->Seconds() : 0);
    if (step.Seconds() >= kNoDataSeconds && step.Seconds() >= kNoDataSteps * beside)
        gaps_.push_back(step);
}

void ProbeGaps::Step(const ProbeGap& step)
{
    if (step.to < step.from)
        return;
    if (steps_ == 0)
        head_ = step;
    else if (steps_ == 1)
        headNext_ = step;
    // The step before this one has both its sides now, unless it is the part's first.
    if (steps_ >= 2)
        Decide(*lastStep_, beforeLast_, step);
    beforeLast_ = lastStep_;
    lastStep_ = step;
    ++steps_;
}

void ProbeGaps::JoinOlder(const ProbeGaps& older)
{
    if (!older.any_)
        return;
    if (!any_) {
        *this = older;
        return;
    }
    // The step across decides this part's last; the older part's first decides the one across; its
    // second, the older part's first. Older's later steps were decided beside their own.
    Step({older.first_, last_});
    const std::vector<ProbeGap> olderGaps = older.gaps_;
    if (older.head_)
        Step(*older.head_);
    if (older.headNext_)
        Step(*older.headNext_);
    gaps_.insert(gaps_.end(), olderGaps.begin(), olderGaps.end());
    if (older.steps_ > 2) {
        beforeLast_ = older.beforeLast_;
        lastStep_ = older.lastStep_;
        steps_ += older.steps_ - 2;
    }
    last_ = older.last_;
}

void ProbeGaps::Finish()
{
    if (steps_ == 1)
        Decide(*head_, std::nullopt, std::nullopt);
    if (steps_ >= 2) {
        Decide(*head_, std::nullopt, headNext_);
        Decide(*lastStep_, beforeLast_, std::nullopt);
    }
    steps_ = 0;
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
