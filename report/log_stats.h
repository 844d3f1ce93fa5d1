// What a log says about the line: counts, exact percentiles, the stretches of
// failures, an hour-of-day table and the chart's buckets. Fed one line at a
// time in file order (newest first), with memory that does not grow with the
// log but for one small record per bucket. Knows no platform.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "report/bucket_series.h"
#include "report/log_line.h"

// The nearest rank (1 to count) of a percentile, 0 < fraction <= 1, taken in
// whole thousandths: integer arithmetic, exact for 50, 90 and 99 %.
int64_t NearestRank(int64_t count, double fraction);

// Whole milliseconds counted by value: exact percentiles in the room of the
// distinct values. The usual ones are counted in a table; the rare others
// (below 0, or seconds and more) by value.
class MsCounter {
public:
    static constexpr int32_t kTabled = 4096;

    void Add(int32_t ms)
    {
        if (ms >= 0 && ms < kTabled) {
            if (tabled_.empty())
                tabled_.assign(kTabled, 0);
            ++tabled_[static_cast<size_t>(ms)];
        } else {
            ++others_[ms];
        }
        ++total_;
    }
    void Merge(const MsCounter& other);
    int64_t Count() const { return total_; }
    // The nearest-rank percentile; none when nothing was counted.
    std::optional<int32_t> Percentile(double fraction) const;
    std::optional<int32_t> Largest() const;

private:
    // A file of under 2 GiB holds far fewer lines than a count of 32 bits.
    std::vector<uint32_t> tabled_;
    std::map<int32_t, int64_t> others_;
    int64_t total_ = 0;
};

// Consecutive failed probes: the oldest and newest of them, and how long the
// line was down, from the oldest failure to the success that ended the
// stretch (to the newest failure where none did, at the log's newest end).
struct Outage {
    int64_t probes = 0;
    LocalDateTime from{}, to{};
    int64_t fromSeconds = 0, untilSeconds = 0;
    int64_t Seconds() const { return untilSeconds > fromSeconds ? untilSeconds - fromSeconds : 0; }
};

struct HourRow {
    int64_t probes = 0, failures = 0;
    MsCounter connect, receive;
};

class LogStats {
public:
    static constexpr size_t kOutagesKept = 5;

    // bucketSeconds: the width of the chart's buckets, at least one second.
    // The export's buckets are a minute wide where the chart's are narrower.
    explicit LogStats(int64_t bucketSeconds = 60);
    void Add(const LogEntry& entry);
    // After the last line: closes a stretch of failures still open at the
    // oldest line and the last bucket, and puts the buckets in time order.
    void Finish();

    // Reading a file in two parts at once: the part after this one's, its
    // older lines, goes into a LogStats of the same width marked before its
    // first line as continuing a newer part, and is then appended here, before
    // Finish. The part must begin where a bucket of both series begins
    // (SplitSeconds divides its first line's time). A stretch of failures that
    // runs across the parts' edge comes out as one, as in a single pass.
    void ContinueNewerPart() { continuesNewer_ = true; }
    void Append(LogStats& older);

    int64_t Probes() const { return probes_; }
    int64_t Failures(ResultFields::Kind kind) const { return failures_[kind]; }
    int64_t Failed() const { return failures_[0] + failures_[1] + failures_[2]; }
    const MsCounter& Connect() const { return connect_; }
    const MsCounter& Receive() const { return receive_; }
    const std::vector<Outage>& Outages() const { return outages_; } // longest first
    int64_t OutageSeconds() const { return outageSeconds_; }         // of all the stretches
    const HourRow& Hour(int hour) const { return hours_[hour]; }
    const std::vector<Bucket>& Buckets() const { return chart_.Buckets(); } // oldest first
    int64_t BucketSeconds() const { return chart_.Seconds(); }
    const BucketSeries& ExportBuckets() const { return minutes_ ? *minutes_ : chart_; }
    int64_t SplitSeconds() const { return ExportBuckets().Seconds(); }
    const LocalDateTime& Oldest() const { return oldest_; }
    const LocalDateTime& Newest() const { return newest_; }

private:
    void Close(Outage& outage);
    // Adds a stretch's time to the whole, and ranks it among the longest.
    void Count(const Outage& outage);
    void Rank(const Outage& outage);

    int64_t probes_ = 0;
    int64_t failures_[4] = {};
    MsCounter connect_, receive_; // the hours' counters, merged at the end
    std::vector<Outage> outages_;
    int64_t outageSeconds_ = 0;
    Outage open_;
    bool newerSucceeded_ = false; // the line before this one in the file was a success
    int64_t newerSeconds_ = 0;
    // Of a part that continues a newer one: a stretch begun at its first line
    // is held back, closed or still open, until the newer part's end is known.
    bool continuesNewer_ = false, openIsLead_ = false, leadHeld_ = false;
    Outage lead_;
    HourRow hours_[24];
    LocalDateTime oldest_{}, newest_{};
    int64_t oldestSeconds_ = INT64_MAX, newestSeconds_ = INT64_MIN;

    BucketSeries chart_;
    std::optional<BucketSeries> minutes_; // where the chart's buckets are under a minute
};
