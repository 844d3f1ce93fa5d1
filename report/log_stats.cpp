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

namespace {

// The median and the 90th percentile of a bucket's times. They mostly lie
// within a few hundred ms of each other, where counting them by value is
// cheaper than selecting; a wider spread is selected, the 90th percentile
// only above the median, where nth_element has left it.
void MedianAnd90(std::vector<int32_t>& times, std::vector<uint32_t>& counts, int32_t& median, int32_t& ninety)
{
    if (times.empty()) {
        median = ninety = Bucket::kNone;
        return;
    }
    const int64_t count = static_cast<int64_t>(times.size());
    const int64_t middleRank = NearestRank(count, 0.5), highRank = NearestRank(count, 0.9);
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    const int64_t spread = static_cast<int64_t>(*high) - *low;
    if (spread < 1024) {
        counts.assign(static_cast<size_t>(spread) + 1, 0);
        for (int32_t ms : times)
            ++counts[static_cast<size_t>(ms - *low)];
        int64_t seen = 0;
        median = Bucket::kNone;
        for (size_t i = 0;; ++i) {
            seen += counts[i];
            if (median == Bucket::kNone && seen >= middleRank)
                median = static_cast<int32_t>(*low + static_cast<int64_t>(i));
            if (seen >= highRank) {
                ninety = static_cast<int32_t>(*low + static_cast<int64_t>(i));
                return;
            }
        }
    }
    const auto middle = times.begin() + (middleRank - 1), top = times.begin() + (highRank - 1);
    std::nth_element(times.begin(), middle, times.end());
    if (top != middle)
        std::nth_element(middle + 1, top, times.end());
    median = *middle;
    ninety = *top;
}

int64_t FloorDivide(int64_t value, int64_t by)
{
    return value / by - (value % by != 0 && value < 0);
}

} // namespace

LogStats::LogStats(int64_t bucketSeconds) : bucketSeconds_(std::max<int64_t>(1, bucketSeconds)) {}

void LogStats::Add(const LogEntry& entry)
{
    const ResultFields& r = entry.result;
    const bool failed = r.kind != ResultFields::kSuccess;
    ++probes_;
    if (entry.seconds < oldestSeconds_)
        oldestSeconds_ = entry.seconds, oldest_ = entry.when;
    if (entry.seconds > newestSeconds_)
        newestSeconds_ = entry.seconds, newest_ = entry.when;

    // Neighbouring lines nearly always share their bucket: no division for them.
    if (!bucketOpen_ || entry.seconds < bucket_.start || entry.seconds - bucket_.start >= bucketSeconds_) {
        FlushBucket();
        bucket_ = Bucket();
        bucket_.start = FloorDivide(entry.seconds, bucketSeconds_) * bucketSeconds_;
        bucketOpen_ = true;
    }
    ++bucket_.probes;

    HourRow& hour = hours_[entry.when.hour];
    ++hour.probes;
    if (r.kind != ResultFields::kConnectFailed) {
        hour.connect.Add(r.connectMs);
        connects_.push_back(r.connectMs);
    }
    if (!failed) {
        hour.receive.Add(r.receiveMs);
        receives_.push_back(r.receiveMs);
        if (open_.probes > 0)
            Close(open_);
    } else {
        ++failures_[r.kind];
        ++hour.failures;
        ++bucket_.failures[r.kind];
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
    FlushBucket();
    bucketOpen_ = false;
    for (const HourRow& hour : hours_) {
        connect_.Merge(hour.connect);
        receive_.Merge(hour.receive);
    }
    std::reverse(buckets_.begin(), buckets_.end());
    std::stable_sort(buckets_.begin(), buckets_.end(), [](const Bucket& a, const Bucket& b) { return a.start < b.start; });
    // Two records of one bucket: the counts add up; the times are those of the
    // record with more probes, since exact ones would need both records' times.
    std::vector<Bucket> joined;
    for (const Bucket& b : buckets_) {
        if (joined.empty() || joined.back().start != b.start) {
            joined.push_back(b);
            continue;
        }
        Bucket& into = joined.back();
        if (b.probes > into.probes) {
            into.connectMedian = b.connectMedian, into.connect90 = b.connect90;
            into.receiveMedian = b.receiveMedian, into.receive90 = b.receive90;
        }
        into.probes += b.probes;
        for (int k = 0; k < 3; ++k)
            into.failures[k] += b.failures[k];
    }
    buckets_.swap(joined);
}

void LogStats::Close(Outage& outage)
{
    if (&outage == &open_ && std::exchange(openIsLead_, false)) {
        lead_ = outage;
        leadHeld_ = true;
    } else {
        Keep(outage);
    }
    outage = Outage();
}

void LogStats::Keep(const Outage& outage)
{
    outageSeconds_ += outage.Seconds();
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
    FlushBucket();
    older.FlushBucket();
    bucketOpen_ = false;
    buckets_.insert(buckets_.end(), older.buckets_.begin(), older.buckets_.end());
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
        Keep(o);
    // Keep counted each kept one again; what older counted of those it did not keep is added.
    int64_t kept = 0;
    for (const Outage& o : older.outages_)
        kept += o.Seconds();
    outageSeconds_ += older.outageSeconds_ - kept;

    // The stretch at the edge: this part's oldest failures and older's first ones are one.
    const bool leadOpen = older.openIsLead_;
    if (older.leadHeld_ || leadOpen) {
        Outage edge = older.leadHeld_ ? older.lead_ : older.open_;
        if (open_.probes > 0) {
            edge.to = open_.to;
            edge.untilSeconds = open_.untilSeconds;
            edge.probes += open_.probes;
        } else if (newerSucceeded_) {
            edge.untilSeconds = newerSeconds_;
        }
        open_ = Outage();
        if (older.leadHeld_) {
            Keep(edge);
            open_ = older.open_;
        } else {
            open_ = edge;
        }
    } else {
        if (open_.probes > 0)
            Keep(open_);
        open_ = older.open_;
    }
    newerSucceeded_ = older.newerSucceeded_;
    newerSeconds_ = older.newerSeconds_;
}

void LogStats::FlushBucket()
{
    if (!bucketOpen_)
        return;
    MedianAnd90(connects_, counts_, bucket_.connectMedian, bucket_.connect90);
    MedianAnd90(receives_, counts_, bucket_.receiveMedian, bucket_.receive90);
    buckets_.push_back(bucket_);
    connects_.clear();
    receives_.clear();
}
