// What a log says about the line: counts, exact percentiles, the longest
// stretches of failures, an hour-of-day table and a chart's time slots. Fed
// one line at a time, in file order, with memory that does not grow with the log.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "report/log_reader.h"

// Whole milliseconds, counted by value: exact percentiles in the room of the
// distinct values. The usual ones are counted in a table; the rare others
// (below 0, or a few seconds and more) by value.
class Histogram {
public:
    static constexpr int32_t kTabled = 4096;

    Histogram() : tabled_(kTabled, 0) {}
    void Add(int32_t ms)
    {
        if (ms >= 0 && ms < kTabled)
            ++tabled_[ms];
        else
            ++others_[ms];
        ++total_;
    }
    int64_t Count() const { return total_; }
    // The nearest-rank percentile (0 < fraction <= 1); 0 when empty.
    int32_t Percentile(double fraction) const;
    int32_t Largest() const;

private:
    std::vector<int64_t> tabled_;
    std::map<int32_t, int64_t> others_;
    int64_t total_ = 0;
};

// Consecutive failed probes, oldest and newest of them.
struct Outage {
    int64_t probes = 0;
    LocalDateTime from{}, to{};
};

struct HourRow {
    int64_t probes = 0, failures = 0;
    Histogram connect, receive;
};

// One slot of the chart: its probes, failures, and its times in 1 ms buckets
// (a time past the last bucket counts in it: the chart's scale ends there).
struct Slot {
    static constexpr int kBuckets = 2048;
    int64_t probes = 0, failures = 0;
    std::vector<uint32_t> connect, receive;
    // The nearest-rank percentile of one of the two tables; -1 when it is empty.
    static int32_t Percentile(const std::vector<uint32_t>& buckets, double fraction);
};

class LogStats {
public:
    static constexpr size_t kOutagesKept = 5;

    // The chart spans oldest to newest in the given number of slots.
    LogStats(const LocalDateTime& oldest, const LocalDateTime& newest, int slots);
    void Add(const LogEntry& entry);
    // Ends a stretch of failures still open at the oldest line.
    void Finish();

    int64_t Probes() const { return probes_; }
    int64_t Failures(ResultFields::Kind kind) const { return failures_[kind]; }
    const Histogram& Connect() const { return connect_; }
    const Histogram& Receive() const { return receive_; }
    const std::vector<Outage>& Outages() const { return outages_; } // longest first
    const HourRow& Hour(int hour) const { return hours_[hour]; }
    const std::vector<Slot>& Slots() const { return slots_; }
    bool HasPeriod() const { return probes_ > 0; }
    const LocalDateTime& Oldest() const { return oldest_; }
    const LocalDateTime& Newest() const { return newest_; }
    int64_t SlotSeconds() const { return slotSeconds_; }
    int64_t ChartStart() const { return chartStart_; }

private:
    void Keep(const Outage& outage);

    int64_t probes_ = 0;
    int64_t failures_[4] = {};
    Histogram connect_, receive_;
    std::vector<Outage> outages_;
    Outage open_;
    HourRow hours_[24];
    std::vector<Slot> slots_;
    int64_t chartStart_, slotSeconds_;
    LocalDateTime oldest_{}, newest_{};
    int64_t oldestSeconds_ = INT64_MAX, newestSeconds_ = INT64_MIN;
};
