// The stretches of failed probes in a log, fed newest first like the file:
// how many, how long in all, and the longest. A part of a log read apart
// knows its leading stretch (begun at its first line, whose end only a newer
// part can tell), its closed ones and its trailing one (still under way at
// its oldest line), so two parts join in one call. Knows no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "probe/result_line.h"

// Consecutive failed probes: how long the line was down, from the oldest
// failure to the success that ended the stretch (to the newest failure where
// none did, at the log's newest end). Seconds as SecondsOf counts them.
struct Outage {
    // The steps that failed in it, a bit each.
    enum Step { kConnect = 1, kSend = 2, kReceive = 4 };
    int64_t probes = 0;
    int64_t from = 0;  // the oldest failure
    int64_t to = 0;    // the newest failure
    int64_t until = 0; // the success after it, or the newest failure
    int steps = 0;
    int64_t Seconds() const { return until > from ? until - from : 0; }
};

// Which of two stretches ranks first: the longer, then the one of more probes, then the newer.
bool Longer(const Outage& a, const Outage& b);

class OutageTracker {
public:
    static constexpr size_t kKept = 5;

    // listedSeconds: the stretches at least this long are all kept, not only the longest.
    explicit OutageTracker(int64_t listedSeconds) : listedSeconds_(listedSeconds) {}
    // Inline, as it is called for every line: a success ends only a stretch under way.
    void Add(int64_t seconds, ResultFields::Kind kind)
    {
        const bool failed = kind != ResultFields::kSuccess;
        if (failed) {
            AddFailure(seconds, 1 << kind);
        } else {
            leadOpen_ = false;
            if (open_.probes != 0)
                Close(open_);
        }
        any_ = true;
        lastFailed_ = failed;
        lastSeconds_ = seconds;
    }
    void JoinOlder(OutageTracker& older);
    // After the last line: the leading and the trailing stretch are counted too.
    void Finish();

    // The stretch at the newest end, before Finish: none (no probes) where the newest probe succeeded.
    Outage Head() const { return any_ && lead_.probes > 0 ? lead_ : Outage(); }
    const std::vector<Outage>& Longest() const { return longest_; } // longest first, at most kKept
    // Every stretch of at least listedSeconds, longest first, once finished.
    const std::vector<Outage>& Listed() const { return listed_; }
    int64_t ListedSeconds() const { return listedSeconds_; }
    int64_t Seconds() const { return seconds_; }                    // of all the stretches
    int64_t Count() const { return count_; }

private:
    void AddFailure(int64_t seconds, int step);
    // Counts a stretch that has ended, and empties it.
    void Close(Outage& outage);
    void Rank(const Outage& outage);

    int64_t listedSeconds_;
    bool any_ = false;
    Outage lead_;           // the stretch begun at the first line, held until the end
    bool leadOpen_ = false; // every line so far failed: the lead is still under way
    Outage open_;           // a stretch under way that is not the lead
    bool lastFailed_ = false;
    int64_t lastSeconds_ = 0;
    std::vector<Outage> longest_;
    std::vector<Outage> listed_; // in no order until finished
    int64_t seconds_ = 0, count_ = 0;
};
