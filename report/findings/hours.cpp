/*
 * Finds hours of the day that stand out, either between two lines or within one line. Both
 * functions work in two passes: the first judges each hour over the days that cover it and sets a
 * flag per hour, the second has SpansOf join the flagged hours and measures each span afresh.
 * BetterHours takes the other hours of the same day as its baseline, SlowHours the day as a whole.
 * An hour needs kDaysForDailyPatterns covering days, and the significance level is divided by
 * hours times pairs or lines, since that many tests are run.
 */
#include "report/findings/hours.h"

#include <algorithm>
#include <cmath>

#include "report/findings/rules.h"
#include "report/findings/statistics.h"

namespace {

// An hour's gap beyond the rest of its day, as a log ratio and in ms, large enough to name. The
// ratio's edge is met in logs, which a sum's last bit must not move.
bool StandsOut(double logRatio, double ms)
{
    // Slack for rounding, so a gap exactly on either threshold still passes.
    constexpr double kBit = 1e-9;
    return logRatio >= std::log(kStandOutRatio.Value()) - kBit && ms >= kStandOutMs - kBit;
}

} // namespace

std::vector<BetterHoursFinding> BetterHours(const Pair& pair, const std::vector<Day>& daysA,
                                            const std::vector<Day>& daysB, size_t tests)
{
    // The whole days both lines have, each line's hours of them.
    std::vector<std::pair<const Day*, const Day*>> days;
    // A merge by start time, which needs both lists oldest first. The day that starts earlier has
    // no partner and is skipped. The pairs point into daysA and daysB, so neither may change while
    // days is in use.
    for (size_t i = 0, j = 0; i < daysA.size() && j < daysB.size();) {
        if (daysA[i].day->start != daysB[j].day->start) {
            (daysA[i].day->start < daysB[j].day->start ? i : j)++;
            continue;
        }
        days.emplace_back(&daysA[i++], &daysB[j++]);
    }
    std::vector<BetterHoursFinding> found;
    if (static_cast<int64_t>(days.size()) < kDaysForDailyPatterns)
        return found;
    // An hour counts only when it exists and has enough answers; every receiveMedian read below
    // relies on this check.
    const auto answered = [](const Bucket* h) { return h != nullptr && Answered(*h) >= kAnsweredPerUnit; };
    bool worseA[kDayHours] = {}, worseB[kDayHours] = {};
    for (int h = 0; h < kDayHours; ++h) {
        // Of each day: the hour's gap beyond the rest of the day's, as a log ratio and in ms of each line.
        std::vector<double> beyond, beyondMsA, beyondMsB;
        double rounding = 0;
        int64_t covered = 0, slowerA = 0, slowerB = 0;
        for (const auto& [da, db] : days) {
            if (!answered(da->hours[h]) || !answered(db->hours[h]))
                continue;
            // How the lines compare in the day's other hours, so that a line slower all day long
            // is not named for one hour.
            std::vector<double> rest;
            for (int k = 0; k < kDayHours; ++k)
                if (k != h && answered(da->hours[k]) && answered(db->hours[k]))
                    rest.push_back(LogRatio(da->hours[k]->receiveMedian, db->hours[k]->receiveMedian));
            if (rest.empty())
                continue;
            const int32_t ma = da->hours[h]->receiveMedian, mb = db->hours[h]->receiveMedian;
            const double restRatio = std::exp(Median(rest));
            beyond.push_back(LogRatio(ma, mb) - Median(rest));
            // What A took beyond what B's median predicts at the rest of the day's ratio. With ma
            // 49, mb 19 and a ratio of 1.5, A is expected at 20 * 1.5 - 1 = 29 ms, so it is 20 ms
            // beyond. The next line does the same for B, dividing by the ratio.
            beyondMsA.push_back(ma - ((mb + 1) * restRatio - 1));
            beyondMsB.push_back(mb - ((ma + 1) / restRatio - 1));
            // Squares are summed here so that the test below gets their root mean square over the
            // covered days.
            rounding += RoundingSd(ma, mb) * RoundingSd(ma, mb);
            ++covered;
            slowerA += Slower(ma, mb);
            slowerB += Slower(mb, ma);
        }
        // Enough shared days do not mean enough days for this hour, so its own count is checked
        // before the test.
        if (covered < kDaysForDailyPatterns ||
            TTestP(beyond, std::sqrt(rounding / static_cast<double>(covered))) >=
                kSignificance / static_cast<double>(kDayHours * tests))
            continue;
        const double gap = Median(beyond);
        // Three conditions must hold: slower on enough days, a gap in this line's direction, and a
        // gap of notable size. The sign of gap keeps an hour from being flagged for both lines.
        worseA[h] = 100 * slowerA >= kSlowDaysPercent * covered && gap > 0 && StandsOut(gap, Median(beyondMsA));
        worseB[h] = 100 * slowerB >= kSlowDaysPercent * covered && gap < 0 && StandsOut(-gap, Median(beyondMsB));
    }
    for (const bool aWorse : {true, false})
        for (HourSpan span : SpansOf(aWorse ? worseA : worseB)) {
            BetterHoursFinding f{aWorse ? pair.b : pair.a, aWorse ? pair.a : pair.b, span, 0, 0, 0, 0};
            std::vector<double> better, worse;
            for (const auto& [da, db] : days) {
                std::vector<double> ofA, ofB;
                for (int h = 0; h < kDayHours; ++h)
                    if (InSpan(h, span) && answered(da->hours[h]) && answered(db->hours[h])) {
                        ofA.push_back(da->hours[h]->receiveMedian);
                        ofB.push_back(db->hours[h]->receiveMedian);
                    }
                // A day counts only when both lines answered throughout the span. ofA and ofB grow
                // together, so one size speaks for both.
                if (static_cast<int>(ofA.size()) < SpanLength(span))
                    continue;
                ++f.days;
                const double ma = Median(ofA), mb = Median(ofB);
                // Held is judged on the day's medians over the span, not hour by hour.
                f.heldDays += aWorse ? Slower(WholeMs(ma), WholeMs(mb)) : Slower(WholeMs(mb), WholeMs(ma));
                (aWorse ? worse : better).insert((aWorse ? worse : better).end(), ofA.begin(), ofA.end());
                (aWorse ? better : worse).insert((aWorse ? better : worse).end(), ofB.begin(), ofB.end());
            }
            // Hours flagged on different days may share no day that covers the whole span, which
            // would leave nothing to take a median of.
            if (f.days == 0)
                continue;
            f.median = WholeMs(Median(better));
            f.otherMedian = WholeMs(Median(worse));
            found.push_back(f);
        }
    return found;
}

std::vector<SlowHoursFinding> SlowHours(size_t line, const LogStats& stats, const OwnBuckets& own, const std::vector<Day>& days,
                                        size_t lines)
{
    // Counts probes, not answers, so an hour in which everything failed still covers its day.
    const auto probed = [](const Bucket* h) { return h != nullptr && h->probes >= kAnsweredPerUnit; };
    // Whether an hour of a day was slow, or failing, against the day as a whole.
    const auto slowOn = [&](const Day& d, int h) {
        // Not checked for null: callers must have passed the hour through probed first.
        const Bucket* b = d.hours[h];
        const double hourFailed = PercentOf(b->Failed(), b->probes), dayFailed = PercentOf(d.day->Failed(), d.day->probes);
        // Failing takes both a high share of its own and one well above the day's, so a day that
        // fails evenly flags no hour.
        const bool failing = hourFailed >= kFailingPercent && kFailingRatio.AtLeast(hourFailed, dayFailed);
        const bool slower = Answered(*b) >= kAnsweredPerUnit && d.day->receiveMedian != Bucket::kNone &&
                            Slower(b->receiveMedian, d.day->receiveMedian);
        return std::pair<bool, bool>{slower, failing};
    };
    bool flagged[kDayHours] = {}, slowHours[kDayHours] = {};
    for (int h = 0; h < kDayHours; ++h) {
        int64_t covering = 0, slower = 0, failing = 0;
        std::vector<double> beyond;
        double rounding = 0;
        for (const Day& d : days) {
            if (!probed(d.hours[h]))
                continue;
            ++covering;
            const auto [s, f] = slowOn(d, h);
            slower += s;
            failing += f;
            // Hours with too few answers add to covering but not to beyond, which is why the test
            // below divides by beyond.size() and checks for empty.
            if (Answered(*d.hours[h]) >= kAnsweredPerUnit && d.day->receiveMedian != Bucket::kNone) {
                beyond.push_back(LogRatio(d.hours[h]->receiveMedian, d.day->receiveMedian));
                rounding += RoundingSd(d.hours[h]->receiveMedian, d.day->receiveMedian) *
                            RoundingSd(d.hours[h]->receiveMedian, d.day->receiveMedian);
            }
        }
        if (covering < kDaysForDailyPatterns)
            continue;
        // Slower: on most days, and beyond what a line's wandering level gives its hours by chance.
        const bool slowHour = 100 * slower >= kSlowDaysPercent * covering && !beyond.empty() && Median(beyond) > 0 &&
                              TTestP(beyond, std::sqrt(rounding / static_cast<double>(beyond.size()))) <
                                  kSignificance / static_cast<double>(kDayHours * lines);
        // Kept apart from flagged, because an hour may be flagged for failures alone, and only
        // slowHours decides whether the span is called slower.
        slowHours[h] = slowHour;
        flagged[h] = slowHour || 100 * failing >= kSlowDaysPercent * covering;
    }
    std::vector<SlowHoursFinding> found;
    for (HourSpan span : SpansOf(flagged)) {
        SlowHoursFinding f{line, span, 0, 0, 0, 0, 0, 0, false, false};
        for (int h = 0; h < kDayHours; ++h)
            f.slower = f.slower || (InSpan(h, span) && slowHours[h]);
        for (const Day& d : days) {
            int covered = 0, slow = 0;
            for (int h = 0; h < kDayHours; ++h)
                if (InSpan(h, span) && probed(d.hours[h])) {
                    ++covered;
                    const auto [s, fl] = slowOn(d, h);
                    slow += s || fl;
                }
            if (covered < SpanLength(span))
                continue;
            ++f.days;
            // Half of the span's hours are enough: of three, two slow give 4 >= 3 and count, one
            // gives 2 and does not.
            f.slowDays += 2 * slow >= covered;
        }
        MsCounter in, rest;
        // Merging the counters gives percentiles over the receive times themselves, not a median
        // of hourly medians.
        for (int k = 0; k < kDayHours; ++k)
            (InSpan(k, span) ? in : rest).Merge(stats.Hours().Hour(k).receive);
        int64_t inProbes = 0, inFailures = 0, restProbes = 0, restFailures = 0;
        for (const Bucket& h : own.Hours()) {
            const bool within = InSpan(HourOfDay(h.start), span);
            (within ? inProbes : restProbes) += h.probes;
            (within ? inFailures : restFailures) += h.Failed();
        }
        // A span that nothing answered has no receive time to say.
        f.answered = in.Count() > 0;
        // The 0 is only a filler when the span has no receive times; answered tells it from a real
        // 0 ms.
        f.spanMedian = in.Percentile(0.5).value_or(0);
        f.restMedian = rest.Percentile(0.5).value_or(0);
        f.spanFailedPercent = PercentOf(inFailures, inProbes);
        f.restFailedPercent = PercentOf(restFailures, restProbes);
        found.push_back(f);
    }
    return found;
}
