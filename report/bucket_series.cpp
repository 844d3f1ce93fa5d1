// A clock set back brings a bucket back, newest first as the lines come;
// its two records are then joined.
#include "report/bucket_series.h"

#include <algorithm>
#include <utility>

#include "report/log_stats.h"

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
    // A bucket of a short log holds a probe or two: the ranks of 50 and 90 % are the first and the last.
    if (times.size() <= 2) {
        median = times.front();
        ninety = times.back();
        if (median > ninety)
            std::swap(median, ninety);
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


} // namespace

BucketSeries::BucketSeries(int64_t seconds) : seconds_(std::max<int64_t>(1, seconds)) {}

void BucketSeries::Add(int64_t seconds, const ResultFields& r)
{
    // Neighbouring lines nearly always share their bucket: no division for them.
    if (!open_ || seconds < bucket_.start || seconds - bucket_.start >= seconds_) {
        Flush();
        bucket_ = Bucket();
        bucket_.start = BucketStart(seconds, seconds_);
        open_ = true;
    }
    ++bucket_.probes;
    if (r.kind != ResultFields::kConnectFailed)
        connects_.push_back(r.connectMs);
    if (r.kind == ResultFields::kSuccess)
        receives_.push_back(r.receiveMs);
    else
        ++bucket_.failures[r.kind];
}

void BucketSeries::Append(BucketSeries& older)
{
    Flush();
    older.Flush();
    buckets_.insert(buckets_.end(), older.buckets_.begin(), older.buckets_.end());
}

void BucketSeries::Finish()
{
    Flush();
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

void BucketSeries::Flush()
{
    if (!open_)
        return;
    open_ = false;
    MedianAnd90(connects_, counts_, bucket_.connectMedian, bucket_.connect90);
    MedianAnd90(receives_, counts_, bucket_.receiveMedian, bucket_.receive90);
    buckets_.push_back(bucket_);
    connects_.clear();
    receives_.clear();
}
