// Of two stretches as long, the newer ranks first, so the order does not
// depend on which was met first, nor on where a log was cut into parts.
#include "report/figures/outage_tracker.h"

#include <algorithm>
#include <utility>

bool Longer(const Outage& a, const Outage& b)
{
    if (a.Seconds() != b.Seconds())
        return a.Seconds() > b.Seconds();
    if (a.probes != b.probes)
        return a.probes > b.probes;
    return a.from != b.from ? a.from > b.from : a.to > b.to;
}

void OutageTracker::AddFailure(int64_t seconds, int step)
{
    if (!any_)
        leadOpen_ = true;
    Outage& run = leadOpen_ ? lead_ : open_;
    if (run.probes == 0) {
        run.to = seconds;
        run.until = any_ ? lastSeconds_ : seconds; // the success before it in the file, when there is one
    }
    run.from = seconds;
    run.steps |= step;
    ++run.probes;
}

void OutageTracker::Close(Outage& outage)
{
    if (outage.probes == 0)
        return;
    seconds_ += outage.Seconds();
    ++count_;
    Rank(outage);
    if (outage.Seconds() >= listedSeconds_)
        listed_.push_back(outage);
    outage = Outage();
}

void OutageTracker::Rank(const Outage& outage)
{
    longest_.insert(std::upper_bound(longest_.begin(), longest_.end(), outage, Longer), outage);
    if (longest_.size() > kKept)
        longest_.pop_back();
}

void OutageTracker::JoinOlder(OutageTracker& older)
{
    if (!older.any_)
        return;
    if (!any_) {
        *this = std::move(older);
        return;
    }
    // The stretch at this part's oldest end, if its last line failed.
    Outage& edge = leadOpen_ ? lead_ : open_;
    if (older.lead_.probes > 0) {
        // Older's leading stretch goes on from this part's last line, or ends at its success.
        Outage joined = older.lead_;
        if (lastFailed_) {
            joined.to = edge.to;
            joined.until = edge.until;
            joined.probes += edge.probes;
            joined.steps |= edge.steps;
        } else {
            joined.until = lastSeconds_;
        }
        edge = Outage();
        if (older.leadOpen_) {
            edge = joined; // still under way at older's oldest line
        } else if (leadOpen_) {
            lead_ = joined; // this part's own lead, ended within older
            leadOpen_ = false;
        } else {
            Close(joined);
        }
    } else {
        // Older's first line succeeded and ends what was under way here.
        leadOpen_ = false;
        Close(open_);
    }
    if (!older.leadOpen_)
        open_ = older.open_;
    for (const Outage& o : older.longest_)
        Rank(o);
    listed_.insert(listed_.end(), older.listed_.begin(), older.listed_.end());
    older.listed_.clear();
    seconds_ += older.seconds_;
    count_ += older.count_;
    lastFailed_ = older.lastFailed_;
    lastSeconds_ = older.lastSeconds_;
}

void OutageTracker::Finish()
{
    Close(lead_);
    Close(open_);
    leadOpen_ = false;
    std::sort(listed_.begin(), listed_.end(), Longer);
}
