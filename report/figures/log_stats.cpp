// The counts and the stretches see every entry; the series keep the rest a
// bucket at a time, the clock hours' one feeding the hours of the day.
#include "report/figures/log_stats.h"

#include <algorithm>

LogStats::LogStats(int64_t chartSeconds, int64_t outageSeconds)
    : chartSeconds_(std::max<int64_t>(1, chartSeconds)), outageSeconds_(outageSeconds), outages_(outageSeconds)
{
    const std::vector<int64_t> widths = SummedWidths(chartSeconds_);
    series_.reserve(widths.size());
    for (int64_t w : widths)
        series_.emplace_back(w);
    // Each series is fed by the widest narrower one whose width divides its own, or by the lines.
    for (size_t i = 0; i < series_.size(); ++i) {
        size_t by = i;
        for (size_t j = 0; j < i; ++j)
            if (widths[i] % widths[j] == 0)
                by = j;
        if (by == i)
            lineFed_.push_back(&series_[i]);
        else
            series_[by].Feeds(series_[i]);
    }
    series_[static_cast<size_t>(std::find(widths.begin(), widths.end(), kHourSeconds) - widths.begin())].FeedsHours(hours_);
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
    outages_.Add(entry.seconds, entry.result.kind);
    gaps_.Add(entry.seconds);
    for (BucketSeries* s : lineFed_)
        s->Add(entry.seconds, entry.result);
}

void LogStats::JoinOlder(LogStats& older)
{
    counts_.JoinOlder(older.counts_);
    outages_.JoinOlder(older.outages_);
    gaps_.JoinOlder(older.gaps_);
    // Narrowest first: a series feeds its open bucket on before the coarser ones join.
    for (size_t i = 0; i < series_.size() && i < older.series_.size(); ++i) {
        series_[i].FeedOpen();
        older.series_[i].FeedOpen();
        series_[i].JoinOlder(older.series_[i]);
    }
    // The clock hours' series has fed both parts' hours all it holds.
    hours_.JoinOlder(older.hours_);
}

void LogStats::Add(const LogEntry* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Add(entries[i]);
}

std::unique_ptr<EntrySink> LogStats::ForPart() const
{
    return std::make_unique<LogStats>(chartSeconds_, outageSeconds_);
}

void LogStats::JoinOlder(EntrySink& older)
{
    JoinOlder(static_cast<LogStats&>(older));
}

std::unique_ptr<LogStats> LogStats::Copy() const
{
    auto copy = std::make_unique<LogStats>(chartSeconds_, outageSeconds_);
    copy->finished_ = finished_;
    copy->counts_ = counts_;
    copy->outages_ = outages_;
    copy->gaps_ = gaps_;
    copy->hours_ = hours_;
    for (size_t i = 0; i < series_.size(); ++i)
        copy->series_[i].CopyFigures(series_[i]);
    return copy;
}

void LogStats::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    outages_.Finish();
    gaps_.Finish();
    for (BucketSeries& s : series_)
        s.Finish();
    // After the series: the clock hours' one hands its last bucket on as it finishes.
    hours_.Finish();
}
