// Every part sees every line; only the series keep anything per bucket.
#include "report/log_stats.h"

#include <algorithm>
#include <cstdlib>

// Sums a log in one pass, each entry going to the counts, the outage tracker, the hour table and
// the bucket series. LogStats owns these parts and forwards Add, JoinOlder and Finish to them.
// Entries come newest first, so a joined part must hold the lines that follow in the file. Connect
// and receive times are kept only per hour until Finish merges them into the totals, so Finish
// comes once, after the last Add or JoinOlder.
void LineCounts::Add(const LogEntry& entry)
{
    const ResultFields& r = entry.result;
    ++probes_;
    ++failures_[r.kind];
    if (r.kind == ResultFields::kSuccess)
        FollowReceives(r.receiveMs, r.receiveMs);
    oldest_ = std::min(oldest_, entry.seconds);
    newest_ = std::max(newest_, entry.seconds);
}

void LineCounts::JoinOlder(const LineCounts& older)
{
    probes_ += older.probes_;
    for (int k = 0; k < 4; ++k)
        failures_[k] += older.failures_[k];
    // A part without receive times has no first value to pair with, so it must not touch the
    // jitter.
    if (older.anyReceive_) {
        // Adds the one pair that spans the join: if this part ended at 40 ms and the older begins
        // at 55, it adds 15. The older part's inner pairs follow below.
        FollowReceives(older.firstReceive_, older.lastReceive_);
        jitterSum_ += older.jitterSum_;
        jitterPairs_ += older.jitterPairs_;
    }
    // An empty part still holds INT64_MAX and INT64_MIN here, which leave the span unchanged.
    oldest_ = std::min(oldest_, older.oldest_);
    newest_ = std::max(newest_, older.newest_);
}

void LineCounts::FollowReceives(int32_t first, int32_t last)
{
    if (anyReceive_) {
        // Widened before subtracting, so the difference cannot overflow 32 bits.
        jitterSum_ += std::abs(static_cast<int64_t>(first) - lastReceive_);
        ++jitterPairs_;
    } else {
        anyReceive_ = true;
        firstReceive_ = first;
    }
    lastReceive_ = last;
}

std::optional<int32_t> LineCounts::Jitter() const
{
    if (jitterPairs_ == 0)
        return std::nullopt;
    // Half the divisor is added to round to nearest: 30, 50, 45 ms give 25 over 2 pairs, so 13.
    return static_cast<int32_t>((jitterSum_ + jitterPairs_ / 2) / jitterPairs_);
}

void LineCounts::Finish(const HourTable& hours)
{
    for (int h = 0; h < 24; ++h) {
        connect_.Merge(hours.Hour(h).connect);
        receive_.Merge(hours.Hour(h).receive);
    }
}

void HourTable::Add(const LogEntry& entry)
{
    const ResultFields& r = entry.result;
    HourRow& hour = hours_[HourOfDay(entry.seconds)];
    ++hour.probes;
    // A probe that connected but failed later still has a connect time to count.
    if (r.kind != ResultFields::kConnectFailed)
        hour.connect.Add(r.connectMs);
    if (r.kind == ResultFields::kSuccess)
        hour.receive.Add(r.receiveMs);
    else
        ++hour.failures;
}

void HourTable::JoinOlder(const HourTable& older)
{
    for (int h = 0; h < 24; ++h) {
        hours_[h].probes += older.hours_[h].probes;
        hours_[h].failures += older.hours_[h].failures;
        hours_[h].connect.Merge(older.hours_[h].connect);
        hours_[h].receive.Merge(older.hours_[h].receive);
    }
}

namespace {

// The chart's width and the levels above it, each at least three times the last.
std::vector<int64_t> ChartLevelWidths(int64_t chartSeconds)
{
    // A chart of 2 seconds gets 2, 15, 60, 300, 900, 3600: 5 is dropped, being under 3 * 2.
    std::vector<int64_t> widths = {chartSeconds};
    for (int64_t w : kChartLevelSeconds)
        if (w >= 3 * widths.back())
            widths.push_back(w);
    return widths;
}

} // namespace

LogStats::LogStats(int64_t chartSeconds) : chartSeconds_(std::max<int64_t>(1, chartSeconds))
{
    // The one table of widths: a later figure that needs another width adds it here.
    std::vector<int64_t> widths = ChartLevelWidths(chartSeconds_);
    widths.insert(widths.end(), {std::max(chartSeconds_, kMinuteSeconds), kHourSeconds, kDaySeconds});
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    series_.reserve(widths.size());
    for (int64_t w : widths)
        series_.emplace_back(w);
    // Each series is fed by the widest narrower one whose width divides its own, or by the lines.
    for (size_t i = 0; i < series_.size(); ++i) {
        // The last match wins, as widths ascend: with 2, 15 and 60, the 60 is fed by 15, while 15
        // is not divisible by 2 and takes lines itself. Element addresses are kept, so series_
        // must not grow afterwards.
        size_t by = i;
        for (size_t j = 0; j < i; ++j)
            if (widths[i] % widths[j] == 0)
                by = j;
        if (by == i)
            lineFed_.push_back(&series_[i]);
        else
            series_[by].Feeds(series_[i]);
    }
}

const BucketSeries& LogStats::Series(int64_t seconds) const
{
    for (const BucketSeries& s : series_)
        if (s.Seconds() == seconds)
            return s;
    return series_.front(); // not reached: every width asked for is in the table
}

std::vector<const BucketSeries*> LogStats::ChartLevels() const
{
    std::vector<const BucketSeries*> levels;
    for (int64_t w : ChartLevelWidths(chartSeconds_))
        levels.push_back(&Series(w));
    return levels;
}

void LogStats::Add(const LogEntry& entry)
{
    counts_.Add(entry);
    outages_.Add(entry.seconds, entry.result.kind != ResultFields::kSuccess);
    hours_.Add(entry);
    for (BucketSeries* s : lineFed_)
        s->Add(entry.seconds, entry.result);
}

// Series are paired by index, so both objects need the same chart width. The older one is changed
// too, its open buckets being fed on.
void LogStats::JoinOlder(LogStats& older)
{
    counts_.JoinOlder(older.counts_);
    outages_.JoinOlder(older.outages_);
    hours_.JoinOlder(older.hours_);
    // Narrowest first: a series feeds its open bucket on before the coarser ones join.
    for (size_t i = 0; i < series_.size() && i < older.series_.size(); ++i) {
        series_[i].FeedOpen();
        older.series_[i].FeedOpen();
        series_[i].JoinOlder(older.series_[i]);
    }
}

void LogStats::Finish()
{
    counts_.Finish(hours_);
    outages_.Finish();
    // Ascending widths mean a feeding series finishes before those it feeds.
    for (BucketSeries& s : series_)
        s.Finish();
}
