// Whole milliseconds counted by value, for exact percentiles in the room of
// the distinct values rather than of the times. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The nearest rank (1 to count) of a percentile, 0 < fraction <= 1, taken in
// whole thousandths: integer arithmetic, exact for 50, 90 and 99 %.
int64_t NearestRank(int64_t count, double fraction);

// The usual times are counted in a table; the rare others (below 0, or
// seconds and more) by value. The table's values met lie in a range kept as
// they come: a bucket's times span a few hundred ms of the table, and only
// those are walked, joined and emptied. The table reaches only as far as the
// times met, so the many counters of a log read in parts stay small.
class MsCounter {
public:
    static constexpr int32_t kTabled = 4096;

    void Add(int32_t ms) { AddAll(&ms, 1); }
    // Many times at once, as a bucket hands on the ones it kept.
    void AddAll(const int32_t* times, size_t count);
    void Merge(const MsCounter& other);
    // Counts nothing again; the table's room is kept for the next times.
    void Clear();
    int64_t Count() const { return total_; }
    // The nearest-rank percentile; none when nothing was counted.
    std::optional<int32_t> Percentile(double fraction) const;
    // The median and the 90th percentile in one walk, kNone of nothing counted.
    void MedianAnd90(int32_t& median, int32_t& ninety, int32_t none) const;
    std::optional<int32_t> Largest() const;

private:
    static constexpr size_t kTableStep = 256;
    // The table reaching ms.
    void Grow(int32_t ms);

    // A file of under 2 GiB holds far fewer lines than a count of 32 bits.
    std::vector<uint32_t> tabled_;
    int32_t low_ = kTabled, high_ = -1; // the table's values met, an empty range when none
    std::map<int32_t, int64_t> others_;
    int64_t total_ = 0;
};
