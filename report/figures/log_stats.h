// What a log says about the line: counts, exact percentiles, the stretches of
// failures and of no probes, an hour-of-day table and the log summed in buckets of several
// widths, all in one pass over the entries in file order (newest first), with
// memory that does not grow with the log but for one small record per bucket.
//
// Its parts are aggregate states: each is made empty, adds an entry (the
// hour-of-day table a clock hour's bucket), joins the part of the log read
// apart after it (JoinOlder), and is finished once,
// so a log read in parts at once is a list of those calls. Knows no platform.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "report/figures/bucket_series.h"
#include "report/figures/hour_table.h"
#include "report/figures/line_counts.h"
#include "report/figures/outage_tracker.h"
#include "report/figures/probe_gaps.h"
#include "report/figures/widths.h"
#include "report/read/entry_sink.h"

class LogStats final : public EntrySink {
public:
    // chartSeconds: the width of the chart's buckets, at least one second;
    // outageSeconds: every stretch of failures at least this long is kept.
    LogStats(int64_t chartSeconds, int64_t outageSeconds);
    // Its series feed each other by address.
    LogStats(const LogStats&) = delete;
    LogStats& operator=(const LogStats&) = delete;
    void Add(const LogEntry& entry);
    // Joins the part of the file after this one's, its older entries, read
    // apart, before Finish; the figures are those of one pass over both,
    // wherever the parts meet.
    void JoinOlder(LogStats& older);
    // After the last entry; a second call changes nothing.
    void Finish();
    // An unfinished one's copy, to be finished while this one goes on taking newer parts.
    std::unique_ptr<LogStats> Copy() const;
    int64_t ChartSeconds() const { return chartSeconds_; }

    // As the reader hands them.
    void Add(const LogEntry* entries, size_t count) override;
    std::unique_ptr<EntrySink> ForPart() const override;
    void JoinOlder(EntrySink& older) override;

    const LineCounts& Counts() const { return counts_; }
    // The whole log's connect and receive times, once finished.
    const MsCounter& Connect() const { return hours_.AllDay().connect; }
    const MsCounter& Receive() const { return hours_.AllDay().receive; }
    const OutageTracker& Outages() const { return outages_; }
    const ProbeGaps& Gaps() const { return gaps_; }
    const HourTable& Hours() const { return hours_; }
    // The widths summed, narrowest first, and the series of each.
    const std::vector<BucketSeries>& AllSeries() const { return series_; }
    const BucketSeries& Series(int64_t seconds) const;
    // The chart's own; the export's; clock hours; days.
    const BucketSeries& Chart() const { return Series(chartSeconds_); }
    // The chart's own and its coarser levels, finest first.
    std::vector<const BucketSeries*> ChartLevels() const;
    const BucketSeries& Export() const { return Series(ExportWidth(chartSeconds_)); }
    const BucketSeries& Hourly() const { return Series(kHourSeconds); }
    const BucketSeries& Daily() const { return Series(kDaySeconds); }

private:
    int64_t chartSeconds_, outageSeconds_;
    bool finished_ = false;
    LineCounts counts_;
    OutageTracker outages_;
    ProbeGaps gaps_;
    HourTable hours_;
    std::vector<BucketSeries> series_;
    std::vector<BucketSeries*> lineFed_; // the series no narrower one feeds
};
