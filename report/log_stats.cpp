// The file runs newest first, so a stretch of failures is met at its newest
// line and ends at its oldest, and the buckets come newest first too; a clock
// set back brings a bucket back, and its two records are then joined.
#include "report/log_stats.h"

#include <algorithm>
#include <cmath>
#include <utility>

int64_t NearestRank(int64_t count, double fraction)
{
    const int64_t thousandths = std::clamp<int64_t>(std::lround(fraction * 1000), 1, 1000);
    return std::clamp<int64_t>((count * thousandths + 999) / 1000, 1, count);
}

void MsCounter::Merge(const MsCounter& other)
{
    if (!other.tabled_.empty()) {
        if (tabled_.empty())
            tabled_.assign(kTabled, 0);
        for (size_t ms = 0; ms < tabled_.size(); ++ms)
            tabled_[ms] += other.tabled_[ms];
    }
    for (const auto& [ms, count] : other.others_)
        others_[ms] += count;
    total_ += other.total_;
}

std::optional<int32_t> MsCounter::Percentile(double fraction) const
{
    if (total_ == 0)
        return std::nullopt;
    const int64_t rank = NearestRank(total_, fraction);
    int64_t seen = 0;
    // In order of value: the negative ones, the table, then the large ones.
    auto other = others_.begin();
    for (; other != others_.end() && other->first < 0; ++other)
        if ((seen += other->second) >= rank)
            return other->first;
    for (size_t ms = 0; ms < tabled_.size(); ++ms)
        if ((seen += tabled_[ms]) >= rank)
            return static_cast<int32_t>(ms);
    for (; other != others_.end(); ++other)
        if ((seen += other->second) >= rank)
            return other->first;
    return std::nullopt; // not reached: the ranks add up to total_
}

std::optional<int32_t> MsCounter::Largest() const
{
    if (!others_.empty() && others_.rbegin()->first >= kTabled)
        return others_.rbegin()->first;
    for (size_t ms = tabled_.size(); ms-- > 0;)
        if (tabled_[ms] > 0)
            return static_cast<int32_t>(ms);
    if (!others_.empty())
        return others_.rbegin()->first;
    return std::nullopt;
}

LogStats::LogStats(int64_t bucketSeconds) : chart_(bucketSeconds)
{
    if (chart_.Seconds() < 60)
        minutes_.emplace(60);
}

void LogStats::Add(const LogEntry& entry)
{
    const ResultFields& r = entry.result;
    const bool failed = r.kind != ResultFields::kSuccess;
    ++probes_;
    if (entry.seconds < oldestSeconds_)
        oldestSeconds_ = entry.seconds, oldest_ = entry.when;
    if (entry.seconds > newestSeconds_)
        newestSeconds_ = entry.seconds, newest_ = entry.when;

    chart_.Add(entry.seconds, r);
    if (minutes_)
        minutes_->Add(entry.seconds, r);

    HourRow& hour = hours_[entry.when.hour];
    ++hour.probes;
    if (r.kind != ResultFields::kConnectFailed) {
        hour.connect.Add(r.connectMs);
    }
    if (!failed) {
        hour.receive.Add(r.receiveMs);
        if (open_.probes > 0)
            Close(open_);
    } else {
        ++failures_[r.kind];
        ++hour.failures;
        if (open_.probes == 0) {
            open_.to = entry.when;
            open_.untilSeconds = newerSucceeded_ ? newerSeconds_ : entry.seconds;
            openIsLead_ = continuesNewer_ && probes_ == 1;
        }
        open_.from = entry.when;
        open_.fromSeconds = entry.seconds;
        ++open_.probes;
    }
    newerSucceeded_ = !failed;
    newerSeconds_ = entry.seconds;
}

void LogStats::Finish()
{
    if (open_.probes > 0)
        Close(open_);
    chart_.Finish();
    if (minutes_)
        minutes_->Finish();
    for (const HourRow& hour : hours_) {
        connect_.Merge(hour.connect);
        receive_.Merge(hour.receive);
    }
}

void LogStats::Close(Outage& outage)
{
    if (&outage == &open_ && std::exchange(openIsLead_, false)) {
        lead_ = outage;
        leadHeld_ = true;
    } else {
        Count(outage);
    }
    outage = Outage();
}

void LogStats::Count(const Outage& outage)
{
    outageSeconds_ += outage.Seconds();
    Rank(outage);
}

void LogStats::Rank(const Outage& outage)
{
    const auto longer = [](const Outage& a, const Outage& b) {
        // Of two as long, the newer first: the order does not depend on which was met first.
        if (a.Seconds() != b.Seconds())
            return a.Seconds() > b.Seconds();
        return a.probes != b.probes ? a.probes > b.probes : a.fromSeconds > b.fromSeconds;
    };
    outages_.insert(std::upper_bound(outages_.begin(), outages_.end(), outage, longer), outage);
    if (outages_.size() > kOutagesKept)
        outages_.pop_back();
}

void LogStats::Append(LogStats& older)
{
    chart_.Append(older.chart_);
    if (minutes_ && older.minutes_)
        minutes_->Append(*older.minutes_);
    if (older.probes_ == 0)
        return;
    probes_ += older.probes_;
    for (int k = 0; k < 4; ++k)
        failures_[k] += older.failures_[k];
    if (older.oldestSeconds_ < oldestSeconds_)
        oldestSeconds_ = older.oldestSeconds_, oldest_ = older.oldest_;
    if (older.newestSeconds_ > newestSeconds_)
        newestSeconds_ = older.newestSeconds_, newest_ = older.newest_;
    for (int h = 0; h < 24; ++h) {
        hours_[h].probes += older.hours_[h].probes;
        hours_[h].failures += older.hours_[h].failures;
        hours_[h].connect.Merge(older.hours_[h].connect);
        hours_[h].receive.Merge(older.hours_[h].receive);
    }
    for (const Outage& o : older.outages_)
        Rank(o);
    outageSeconds_ += older.outageSeconds_;

    // The stretch at the edge: this part's oldest failures and older's first ones are one.
    if (older.leadHeld_ || older.openIsLead_) {
        Outage edge = older.leadHeld_ ? older.lead_ : older.open_;
        if (open_.probes > 0) {
            edge.to = open_.to;
            edge.untilSeconds = open_.untilSeconds;
            edge.probes += open_.probes;
        } else if (newerSucceeded_) {
            edge.untilSeconds = newerSeconds_;
        }
        if (older.leadHeld_) {
            Count(edge);
            open_ = older.open_;
        } else {
            open_ = edge;
        }
    } else {
        if (open_.probes > 0)
            Count(open_);
        open_ = older.open_;
    }
    newerSucceeded_ = older.newerSucceeded_;
    newerSeconds_ = older.newerSeconds_;
}
