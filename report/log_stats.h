// What a log says about the line: counts, exact percentiles, the stretches of
// failures, an hour-of-day table and the log summed in buckets of several
// widths, all in one pass over the lines in file order (newest first), with
// memory that does not grow with the log but for one small record per bucket.
// Each part adds a line, joins the part of the log read apart after it, and
// finishes, so a log read in parts at once is a list of those calls. Knows no
// platform.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "report/bucket_series.h"
#include "report/log_line.h"
#include "report/ms_counter.h"
#include "report/outage_tracker.h"

// The hour of the day a time falls in, 0 to 23, before 1970 too.
inline int HourOfDay(int64_t seconds)
{
    return static_cast<int>((seconds % 86400 + 86400) % 86400 / 3600);
}

// The probes of each hour of the day, over all the log's days.
struct HourRow {
    int64_t probes = 0, failures = 0;
    MsCounter connect, receive;
};

class HourTable {
public:
    void Add(const LogEntry& entry);
    void JoinOlder(const HourTable& older);
    const HourRow& Hour(int hour) const { return hours_[hour]; }

private:
    HourRow hours_[24];
};

// The probes, their failures by kind, their times, and the span they cover.
class LineCounts {
public:
    void Add(const LogEntry& entry);
    void JoinOlder(const LineCounts& older);
    // The times are the hour table's, merged once at the end, so each line's are counted once.
    void Finish(const HourTable& hours);

    int64_t Probes() const { return probes_; }
    int64_t Failures(ResultFields::Kind kind) const { return failures_[kind]; }
    int64_t Failed() const { return failures_[0] + failures_[1] + failures_[2]; }
    const MsCounter& Connect() const { return connect_; }
    const MsCounter& Receive() const { return receive_; }
    int64_t Oldest() const { return oldest_; } // seconds; meaningful once a probe is counted
    int64_t Newest() const { return newest_; }
    // The jitter: the mean absolute difference between consecutive receive times; none of fewer than two.
    std::optional<int32_t> Jitter() const;

private:
    // Receive times from first to last follow the ones met so far.
    void FollowReceives(int32_t first, int32_t last);

    int64_t probes_ = 0;
    int64_t failures_[4] = {};
    MsCounter connect_, receive_;
    int64_t oldest_ = INT64_MAX, newest_ = INT64_MIN;
    // The first and the last receive time met, for the pair across a join.
    bool anyReceive_ = false;
    int32_t firstReceive_ = 0, lastReceive_ = 0;
    int64_t jitterSum_ = 0, jitterPairs_ = 0;
};

// The widths a log is summed at besides its chart's own.
constexpr int64_t kMinuteSeconds = 60, kHourSeconds = 3600, kDaySeconds = 86400;
// The chart's coarser levels, up to an hour: the page draws, for the span on
// screen, the finest of its levels that gives about a point a pixel column.
// Each level is at least three times the one below it, so all of them
// together add under half the chart's own buckets to the page.
constexpr int64_t kChartLevelSeconds[] = {5, 15, 60, 300, 900, kHourSeconds};

class LogStats {
public:
    // chartSeconds: the width of the chart's buckets, at least one second.
    explicit LogStats(int64_t chartSeconds = kMinuteSeconds);
    // Its series feed each other by address.
    LogStats(const LogStats&) = delete;
    LogStats& operator=(const LogStats&) = delete;
    void Add(const LogEntry& entry);
    // Joins the part of the file after this one's, its older lines, read
    // apart, before Finish; the figures are those of one pass over both,
    // wherever the parts meet.
    void JoinOlder(LogStats& older);
    void Finish();

    const LineCounts& Counts() const { return counts_; }
    const OutageTracker& Outages() const { return outages_; }
    const HourTable& Hours() const { return hours_; }
    // The widths summed, narrowest first, and the series of each.
    const std::vector<BucketSeries>& AllSeries() const { return series_; }
    const BucketSeries& Series(int64_t seconds) const;
    // The chart's own; the export's (minutes, or the chart's wider buckets); clock hours; days.
    const BucketSeries& Chart() const { return Series(chartSeconds_); }
    // The chart's own and its coarser levels, finest first.
    std::vector<const BucketSeries*> ChartLevels() const;
    const BucketSeries& Export() const { return Series(std::max(chartSeconds_, kMinuteSeconds)); }
    const BucketSeries& Hourly() const { return Series(kHourSeconds); }
    const BucketSeries& Daily() const { return Series(kDaySeconds); }

private:
    int64_t chartSeconds_;
    LineCounts counts_;
    OutageTracker outages_;
    HourTable hours_;
    std::vector<BucketSeries> series_;
    std::vector<BucketSeries*> lineFed_; // the series no narrower one feeds
};
