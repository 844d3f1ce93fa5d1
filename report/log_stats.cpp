// The file runs newest first, so a stretch of failures is met at its newest
// line and ends at its oldest; the chart's slots run oldest first.
#include "report/log_stats.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t RankOf(int64_t total, double fraction)
{
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(fraction * static_cast<double>(total))));
}

// Walks a table of counts by value from 0 on, seen counting what came before:
// the value at which rank is reached, or -1 when the table ends first.
template <typename Count>
int32_t ValueAtRank(const std::vector<Count>& table, int64_t rank, int64_t& seen)
{
    for (size_t ms = 0; ms < table.size(); ++ms)
        if ((seen += table[ms]) >= rank)
            return static_cast<int32_t>(ms);
    return -1;
}

} // namespace

int32_t Histogram::Percentile(double fraction) const
{
    if (total_ == 0)
        return 0;
    const int64_t rank = RankOf(total_, fraction);
    int64_t seen = 0;
    // In order of value: the negative ones, the table, then the large ones.
    auto other = others_.begin();
    for (; other != others_.end() && other->first < 0; ++other)
        if ((seen += other->second) >= rank)
            return other->first;
    const int32_t tabled = ValueAtRank(tabled_, rank, seen);
    if (tabled >= 0)
        return tabled;
    for (; other != others_.end(); ++other)
        if ((seen += other->second) >= rank)
            return other->first;
    return 0;
}

int32_t Histogram::Largest() const
{
    if (!others_.empty() && others_.rbegin()->first >= kTabled)
        return others_.rbegin()->first;
    for (int32_t ms = kTabled - 1; ms >= 0; --ms)
        if (tabled_[ms] > 0)
            return ms;
    return others_.empty() ? 0 : others_.rbegin()->first;
}

int32_t Slot::Percentile(const std::vector<uint32_t>& buckets, double fraction)
{
    int64_t total = 0;
    for (uint32_t count : buckets)
        total += count;
    if (total == 0)
        return -1;
    int64_t seen = 0;
    return ValueAtRank(buckets, RankOf(total, fraction), seen);
}

LogStats::LogStats(const LocalDateTime& oldest, const LocalDateTime& newest, int slots)
    : chartStart_(SecondsOf(oldest))
{
    // No slot shorter than the stamps' own second, so a short log still fills the chart.
    const int64_t span = std::max<int64_t>(1, SecondsOf(newest) - chartStart_ + 1);
    slots_.resize(static_cast<size_t>(std::clamp<int64_t>(span, 1, std::max(1, slots))));
    slotSeconds_ = (span + static_cast<int64_t>(slots_.size()) - 1) / static_cast<int64_t>(slots_.size());
    for (Slot& slot : slots_) {
        slot.connect.assign(Slot::kBuckets, 0);
        slot.receive.assign(Slot::kBuckets, 0);
    }
}

void LogStats::Add(const LogEntry& entry)
{
    const ResultFields& r = entry.result;
    const bool failed = r.kind != ResultFields::kSuccess;
    const int64_t seconds = SecondsOf(entry.when);
    ++probes_;
    if (seconds < oldestSeconds_)
        oldestSeconds_ = seconds, oldest_ = entry.when;
    if (seconds > newestSeconds_)
        newestSeconds_ = seconds, newest_ = entry.when;

    HourRow& hour = hours_[entry.when.hour];
    ++hour.probes;
    // A clock set back or forward leaves lines outside the span: they count in its end slots.
    const int64_t index = std::clamp<int64_t>((seconds - chartStart_) / slotSeconds_, 0,
                                              static_cast<int64_t>(slots_.size()) - 1);
    Slot& slot = slots_[static_cast<size_t>(index)];
    ++slot.probes;
    if (r.kind != ResultFields::kConnectFailed) {
        connect_.Add(r.connectMs);
        hour.connect.Add(r.connectMs);
        ++slot.connect[std::clamp<int32_t>(r.connectMs, 0, Slot::kBuckets - 1)];
    }
    if (!failed) {
        receive_.Add(r.receiveMs);
        hour.receive.Add(r.receiveMs);
        ++slot.receive[std::clamp<int32_t>(r.receiveMs, 0, Slot::kBuckets - 1)];
    }
    if (failed) {
        ++failures_[r.kind];
        ++hour.failures;
        ++slot.failures;
        if (open_.probes == 0)
            open_.to = entry.when;
        open_.from = entry.when;
        ++open_.probes;
    } else if (open_.probes > 0) {
        Keep(open_);
        open_ = Outage();
    }
}

void LogStats::Finish()
{
    if (open_.probes > 0)
        Keep(open_);
    open_ = Outage();
}

void LogStats::Keep(const Outage& outage)
{
    outages_.push_back(outage);
    std::stable_sort(outages_.begin(), outages_.end(),
                     [](const Outage& a, const Outage& b) { return a.probes > b.probes; });
    if (outages_.size() > kOutagesKept)
        outages_.pop_back();
}
