// The days are every day any line probed in, so the lines' rows line up; a
// day a line did not probe in is an empty cell.
#include "report/page/days_table.h"

#include <algorithm>

#include "report/findings/days.h"
#include "report/findings/figure_words.h"
#include "report/findings/finding_words.h"
#include "report/findings/findings.h"
#include "report/findings/intermittent.h"
#include "report/findings/own_record.h"
#include "report/findings/rules.h"
#include "report/findings/together.h"
#include "report/page/page_text.h"
#include "report/page/table_cells.h"
#include "report/read/encoding.h"

namespace {

// The days' cells coloured on the availability's scale, by the grade each day's share would earn; a
// day not whole is not coloured by it, as a few minutes' share says nothing of a day.
const char* const kDayColours[] = {"", "#f08a80", "#ffb38a", "#ffe08a", "#eef5c8", "#e4f4e4"};

// What the colours and marks of the days mean, under the table.
std::string DaysKey()
{
    std::string key = "<p class=\"note\" id=\"days-key\">" + std::string(u8"每格是这条线路这一天自己的可用率（%），颜色按评级的标尺：");
    const char* const grades[] = {u8"优", u8"良", u8"中", u8"差", u8"很差"};
    for (int g = 5; g >= 1; --g)
        key += "<span class=\"key\" style=\"background:" + std::string(kDayColours[g]) + "\">" + grades[5 - g] + "</span>";
    return key + u8"。所有线路同时失败的时间不计入（格子带虚线框）；两次探测相隔至少 " + SpanInWords(kNoDataSeconds) + u8"、又至少是前后间隔的 " +
           std::to_string(kNoDataSteps) + u8" 倍，中间算没有探测，不算可用率，也不算中断；不满 " + std::to_string(kWholeDayHours) +
           u8" 个小时有探测的一天只写探测到的时间占这一天的比例（斜体，不上色）。" + "</p>\n";
}

// A line's own share of a day: its probes and failures outside the shared stretches, the time it
// went without probes, and whether the day is whole.
struct DayRecord {
    int64_t probes, failed, shared, noData, covered;
    bool whole;
};

DayRecord DayOf(const LogStats& stats, const Bucket& b, const std::vector<TogetherFinding>& together, bool whole)
{
    const int64_t from = b.start, to = b.start + kDaySeconds;
    const int64_t sharedProbes = SharedProbes(stats, together, from, to);
    const int64_t noData = stats.Gaps().SecondsWithin(from, to);
    const int64_t span = std::min(to, stats.Counts().Newest()) - std::max(from, stats.Counts().Oldest());
    return {b.probes - sharedProbes, b.Failed() - sharedProbes, SharedSeconds(from, to, together), noData,
            std::max<int64_t>(0, span - noData), whole};
}

} // namespace

std::string DaysTable(const std::vector<LineFigures>& lines, const std::vector<size_t>& order,
                      const std::vector<TogetherFinding>& together)
{
    std::vector<int64_t> days;
    for (const LineFigures& l : lines)
        for (const Bucket& b : l.stats->Daily().Buckets())
            days.push_back(b.start);
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    if (days.empty())
        return "";
    std::string rows = std::string("<tr><th>") + u8"线路" + "</th>";
    for (int64_t d : days)
        rows += "<th>" + IsoDay(d).substr(5) + "</th>";
    rows += "</tr>\n";
    for (size_t i : order) {
        const LineFigures& l = lines[i];
        rows += RowStart(l) + NameCell(l);
        const BucketList& daily = l.stats->Daily().Buckets();
        std::vector<int64_t> whole;
        for (const Day& w : WholeDays(*l.stats))
            whole.push_back(w.day->start);
        const std::vector<Outage> own = OwnOutages(*l.stats, together);
        const std::vector<IntermittentStretch> intermittent = IntermittentOf(*l.stats);
        size_t at = 0;
        for (int64_t d : days) {
            while (at < daily.size() && daily[at].start < d)
                ++at;
            const std::string day = IsoDay(d);
            if (at == daily.size() || daily[at].start != d) {
                rows += "<td class=\"none\" data-line=\"" + EscapeHtml(l.name) + "\" data-day=\"" + day + "\"></td>";
                continue;
            }
            const DayRecord r = DayOf(*l.stats, daily[at], together, std::count(whole.begin(), whole.end(), d) > 0);
            const Outage* longest = nullptr;
            for (const Outage& o : own)
                if (o.from >= d && o.from < d + kDaySeconds && o.Seconds() >= l.stats->Outages().ListedSeconds()) {
                    longest = &o; // the list is longest first
                    break;
                }
            const std::string shown = Percent(r.probes - r.failed, r.probes, Cut::kDown);
            const std::string coveredShare = Percent(r.covered, kDaySeconds, Cut::kDown);
            std::string title = day + " " + l.name + u8"：可用率 " + shown + u8"，" +
                                (longest ? u8"最长的中断 " + DurationInWords(longest->Seconds()) + u8"，从 " + Utf8Stamp(longest->from)
                                         : u8"没有 " + DurationInWords(kOutageSeconds) + u8" 以上的中断");
            for (const IntermittentStretch& s : intermittent)
                if (s.from >= d && s.from < d + kDaySeconds)
                    title += u8"；" + IntermittentInWords(s) + u8"，从 " + Utf8Stamp(s.from);
            if (r.noData > 0)
                title += u8"；" + SpanInWords(r.noData) + u8" 没有探测";
            if (!r.whole)
                title += u8"；只探测了这一天的 " + coveredShare;
            if (r.shared > 0)
                title += u8"；另有 " + SpanInWords(r.shared) + u8" 所有线路同时失败，不计入";
            std::string attributes = " data-line=\"" + EscapeHtml(l.name) + "\" data-day=\"" + day + "\" title=\"" + EscapeHtml(title) + "\"";
            if (r.noData > 0)
                attributes += " data-nodata-seconds=\"" + std::to_string(r.noData) + "\"";
            if (r.shared > 0)
                attributes += " data-shared=\"" + std::to_string(r.shared) + "\"";
            // A day not whole shows how much of it was probed, not coloured.
            const std::string& share = r.whole ? shown : coveredShare;
            const std::string figure = share.size() > 2 ? share.substr(0, share.size() - 2) : share;
            rows += r.whole ? "<td class=\"n\"" + attributes + " style=\"background:" +
                                  kDayColours[AvailabilityGrade(PercentOf(r.probes - r.failed, r.probes))] + "\">" + figure + "</td>"
                            : "<td class=\"n partial\"" + attributes + " data-covered=\"" + figure + "\">" + figure + "</td>";
        }
        rows += "</tr>\n";
    }
    return std::string("<h2>") + u8"每天" + "</h2>\n" + Table("days", rows) + DaysKey();
}
