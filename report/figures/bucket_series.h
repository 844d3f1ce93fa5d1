// A log summed in buckets of one width: the probes whose stamps fall in one
// span of time, with their failures and their times' exact median and 90th
// percentile, fed newest first like the log. Knows no platform.
#pragma once

#include <cstdint>
#include <vector>

#include "probe/result_line.h"
#include "report/figures/bucket_list.h"
#include "report/figures/ms_counter.h"

// The start of the bucket of width seconds that holds a time: a whole number
// of widths since 1970, also before it.
inline int64_t BucketStart(int64_t seconds, int64_t width)
{
    return (seconds / width - (seconds % width < 0)) * width;
}

// The times of one bucket: kept as they come while they are few, counted by
// value once they are many: past kKept where the lines feed the series (a day
// at 500 ms holds 172,800), past kFewToCount where a finer series' buckets
// do, whose times are then counted once instead of copied and sorted again
// at every width. Counting pays only for many times, as a percentile walks
// the table over their whole spread. A bucket costs at most one table
// whatever its width.
class BucketTimes {
public:
    void Add(int32_t ms)
    {
        if (counted_) {
            counter_.Add(ms);
            return;
        }
        kept_.push_back(ms);
        if (kept_.size() > kKept)
            Count();
    }
    void Merge(const BucketTimes& other);
    // The times counted into counter too.
    void AddTo(MsCounter& counter) const;
    // Exact nearest-rank median and 90th percentile, kNone of no times; empties the times.
    void TakePercentiles(std::vector<uint32_t>& scratch, int32_t& median, int32_t& ninety);

private:
    static constexpr size_t kKept = 4096, kFewToCount = 512;
    void Count();

    std::vector<int32_t> kept_;
    bool counted_ = false;
    MsCounter counter_;
};

class HourTable;

// A series is fed a line at a time, or, where a narrower series' width
// divides its own, that series' buckets whole as each is done with: each of
// its times is then copied once instead of sorted into every width line by line.
class BucketSeries {
public:
    // seconds: the width of a bucket, at least one second.
    explicit BucketSeries(int64_t seconds);
    BucketSeries(const BucketSeries&) = delete;
    BucketSeries& operator=(const BucketSeries&) = delete;
    BucketSeries(BucketSeries&&) = default;
    // other's figures, this series' feeds kept: other is of the same width.
    void CopyFigures(const BucketSeries& other);
    // coarser's width is a whole number of this one's; it is fed no line of its own.
    void Feeds(BucketSeries& coarser) { coarser_.push_back(&coarser); }
    // Each bucket is handed to hours too, as it is to a coarser series: this
    // series' buckets are clock hours.
    void FeedsHours(HourTable& hours) { hours_ = &hours; }
    // Inline: a series the lines feed is called for every line.
    void Add(int64_t seconds, const ResultFields& r)
    {
        Reach(seconds);
        ++open_.bucket.probes;
        if (r.kind != ResultFields::kConnectFailed)
            open_.connects.Add(r.connectMs);
        if (r.kind == ResultFields::kSuccess)
            open_.receives.Add(r.receiveMs);
        else
            ++open_.bucket.failures[r.kind];
    }
    // Hands the bucket being filled to the coarser series now: this part has no more lines.
    void FeedOpen();
    // Appends the series of the part of the file after this one's, its older
    // lines, read apart, once both have fed their open buckets on. Both parts
    // hold their edge buckets open, so a bucket the parts' edge cuts in two is
    // joined with its exact figures.
    void JoinOlder(BucketSeries& older);
    // After the last line: closes the open buckets and puts them in time order.
    // A series is finished before the coarser ones it feeds.
    void Finish();

    int64_t Seconds() const { return seconds_; }
    const BucketList& Buckets() const { return buckets_; } // oldest first, once finished

private:
    struct Open {
        bool any = false;
        bool fed = false; // handed to the coarser series already
        Bucket bucket;
        BucketTimes connects, receives;
    };
    // The bucket that holds a time, started where it is not the open one.
    // Neighbouring lines nearly always share their bucket: no division for them.
    void Reach(int64_t seconds)
    {
        if (!open_.any || seconds < open_.bucket.start || seconds - open_.bucket.start >= seconds_)
            Start(seconds);
    }
    // The bucket that holds a time made the open one, the open one left.
    void Start(int64_t seconds);
    // A finer series' bucket, whole.
    void Take(const Open& finer);
    // The open bucket is done: it is fed on, and becomes the held first one, or is closed.
    void Leave();
    void Close(Open& open);

    int64_t seconds_;
    BucketList buckets_; // closed, in file order
    bool hasLead_ = false;
    Open lead_; // the part's first bucket, held open until the part is joined or finished
    Open open_; // the bucket being filled
    std::vector<uint32_t> scratch_;
    std::vector<BucketSeries*> coarser_;
    HourTable* hours_ = nullptr;
};
