// A clock set back brings a bucket back, newest first as the lines come;
// its two records are then joined, their times those of the larger one.
#include "report/figures/bucket_series.h"

#include <algorithm>
#include <utility>

#include "report/figures/hour_table.h"

namespace {

// The median and the 90th percentile of a few times. They mostly lie within
// a few hundred ms of each other, where counting them by value is cheaper
// than selecting; a wider spread is selected, the 90th percentile only above
// the median, where nth_element has left it.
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
    int32_t low = times.front(), high = low;
    for (int32_t ms : times) {
        low = std::min(low, ms);
        high = std::max(high, ms);
    }
    const int64_t spread = static_cast<int64_t>(high) - low;
    if (spread < 1024) {
        counts.assign(static_cast<size_t>(spread) + 1, 0);
        for (int32_t ms : times)
            ++counts[static_cast<size_t>(ms - low)];
        // The median from the lowest up; the 90th percentile, which lies near
        // the top, from the highest down: past it lie count - highRank times.
        size_t at = 0;
        for (int64_t seen = counts[0]; seen < middleRank; seen += counts[++at]) {
        }
        median = static_cast<int32_t>(low + static_cast<int64_t>(at));
        at = static_cast<size_t>(spread);
        for (int64_t above = counts[at]; above <= count - highRank; above += counts[--at]) {
        }
        ninety = static_cast<int32_t>(low + static_cast<int64_t>(at));
        return;
    }
    const auto middle = times.begin() + (middleRank - 1), top = times.begin() + (highRank - 1);
    std::nth_element(times.begin(), middle, times.end());
    if (top != middle)
        std::nth_element(middle + 1, top, times.end());
    median = *middle;
    ninety = *top;
}

} // namespace

void BucketTimes::Count()
{
    counter_.AddAll(kept_.data(), kept_.size());
    kept_.clear();
    kept_.shrink_to_fit();
    counted_ = true;
}

void BucketTimes::Merge(const BucketTimes& other)
{
    // A few times stay as they are: counting them would walk and empty the
    // table over their whole spread, which may be seconds wide.
    if (!counted_ && !other.counted_ && kept_.size() + other.kept_.size() <= kFewToCount) {
        kept_.insert(kept_.end(), other.kept_.begin(), other.kept_.end());
        return;
    }
    if (!counted_)
        Count();
    other.AddTo(counter_);
}

void BucketTimes::AddTo(MsCounter& counter) const
{
    if (counted_)
        counter.Merge(counter_);
    counter.AddAll(kept_.data(), kept_.size());
}

void BucketTimes::TakePercentiles(std::vector<uint32_t>& scratch, int32_t& median, int32_t& ninety)
{
    if (counted_) {
        counter_.MedianAnd90(median, ninety, Bucket::kNone);
        counter_.Clear();
        return;
    }
    MedianAnd90(kept_, scratch, median, ninety);
    kept_.clear();
}

BucketSeries::BucketSeries(int64_t seconds) : seconds_(std::max<int64_t>(1, seconds)) {}

void BucketSeries::Start(int64_t seconds)
{
    if (open_.any)
        Leave();
    open_.any = true;
    open_.fed = false;
    open_.bucket = Bucket();
    open_.bucket.start = BucketStart(seconds, seconds_);
}

void BucketSeries::Take(const Open& finer)
{
    Reach(finer.bucket.start);
    open_.bucket.probes += finer.bucket.probes;
    for (int k = 0; k < 3; ++k)
        open_.bucket.failures[k] += finer.bucket.failures[k];
    open_.connects.Merge(finer.connects);
    open_.receives.Merge(finer.receives);
}

void BucketSeries::CopyFigures(const BucketSeries& other)
{
    buckets_ = BucketList();
    for (const Bucket& bucket : other.buckets_)
        buckets_.push_back(bucket);
    hasLead_ = other.hasLead_;
    lead_ = other.lead_;
    open_ = other.open_;
}

void BucketSeries::FeedOpen()
{
    if (!open_.any || open_.fed)
        return;
    for (BucketSeries* coarser : coarser_)
        coarser->Take(open_);
    if (hours_ != nullptr)
        hours_->Take(open_.bucket, open_.connects, open_.receives);
    open_.fed = true;
}

void BucketSeries::Leave()
{
    FeedOpen();
    if (hasLead_) {
        Close(open_);
        return;
    }
    std::swap(lead_, open_);
    hasLead_ = true;
    open_ = Open();
}

void BucketSeries::Close(Open& open)
{
    if (!open.any)
        return;
    Bucket& b = open.bucket;
    open.connects.TakePercentiles(scratch_, b.connectMedian, b.connect90);
    open.receives.TakePercentiles(scratch_, b.receiveMedian, b.receive90);
    buckets_.push_back(b);
    open.any = false;
}

void BucketSeries::JoinOlder(BucketSeries& older)
{
    Open& first = older.hasLead_ ? older.lead_ : older.open_;
    if (!first.any)
        return; // older holds no line
    if (open_.any && open_.bucket.start == first.bucket.start) {
        Bucket& into = open_.bucket;
        into.probes += first.bucket.probes;
        for (int k = 0; k < 3; ++k)
            into.failures[k] += first.bucket.failures[k];
        open_.connects.Merge(first.connects);
        open_.receives.Merge(first.receives);
    } else {
        if (open_.any)
            Leave();
        open_ = std::move(first);
    }
    if (!older.hasLead_)
        return;
    // Older's first bucket is done with: its closed ones and its open one follow.
    Leave();
    buckets_.TakeAll(older.buckets_);
    open_ = std::move(older.open_);
}

void BucketSeries::Finish()
{
    FeedOpen();
    Close(open_);
    std::reverse(buckets_.begin(), buckets_.end());
    // The held first bucket is the newest of the file's: last in time order.
    Close(lead_);
    hasLead_ = false;
    // A log whose clock never went back is in order already, and sorting it would take a copy's room.
    const auto earlier = [](const Bucket& a, const Bucket& b) { return a.start < b.start; };
    if (!std::is_sorted(buckets_.begin(), buckets_.end(), earlier))
        std::stable_sort(buckets_.begin(), buckets_.end(), earlier);
    // Two records of one bucket, joined in place: the counts add up; the times
    // are those of the record with more probes, since exact ones would need
    // both records' times.
    size_t kept = 0;
    for (const Bucket& b : buckets_) {
        if (kept == 0 || buckets_[kept - 1].start != b.start) {
            buckets_[kept++] = b;
            continue;
        }
        Bucket& into = buckets_[kept - 1];
        if (b.probes > into.probes) {
            into.connectMedian = b.connectMedian, into.connect90 = b.connect90;
            into.receiveMedian = b.receiveMedian, into.receive90 = b.receive90;
        }
        into.probes += b.probes;
        for (int k = 0; k < 3; ++k)
            into.failures[k] += b.failures[k];
    }
    buckets_.Shorten(kept);
}
