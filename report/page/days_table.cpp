// The days are every day any line probed in, so the lines' rows line up; a
// day a line did not probe in is an empty cell.
#include "report/page/days_table.h"

#include <algorithm>

#include "report/findings/days.h"
#include "report/findings/figure_words.h"
#include "report/findings/findings.h"
#include "report/findings/rules.h"
#include "report/page/page_text.h"
#include "report/page/table_cells.h"
#include "report/read/encoding.h"

namespace {

// The days' cells coloured on the availability's scale, by the grade each day's share would earn.
const char* const kDayColours[] = {"", "#f08a80", "#ffb38a", "#ffe08a", "#eef5c8", "#e4f4e4"};

} // namespace

std::string DaysTable(const std::vector<LineFigures>& lines, const std::vector<size_t>& order)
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
        size_t at = 0;
        for (int64_t d : days) {
            while (at < daily.size() && daily[at].start < d)
                ++at;
            const std::string day = IsoDay(d);
            if (at == daily.size() || daily[at].start != d) {
                rows += "<td class=\"none\" data-line=\"" + EscapeHtml(l.name) + "\" data-day=\"" + day + "\"></td>";
                continue;
            }
            const Bucket& b = daily[at];
            const Outage* longest = nullptr;
            for (const Outage& o : l.stats->Outages().Listed())
                if (o.from >= d && o.from < d + kDaySeconds) {
                    longest = &o; // the list is longest first
                    break;
                }
            const int64_t answered = b.probes - b.Failed();
            const std::string shown = Percent(answered, b.probes, Cut::kDown);
            const std::string title = day + " " + l.name + u8"：可用率 " + shown + u8"，" +
                                      (longest ? u8"最长的中断 " + DurationInWords(longest->Seconds()) + u8"，从 " + Utf8Stamp(longest->from)
                                               : u8"没有 " + DurationInWords(kOutageSeconds) + u8" 以上的中断");
            rows += "<td class=\"n\" data-line=\"" + EscapeHtml(l.name) + "\" data-day=\"" + day + "\" title=\"" +
                    EscapeHtml(title) + "\" style=\"background:" +
                    kDayColours[AvailabilityGrade(PercentOf(answered, b.probes))] + "\">" +
                    shown.substr(0, shown.size() - 2) + "</td>";
        }
        rows += "</tr>\n";
    }
    return std::string("<h2>") + u8"每天" + "</h2>\n" + Table("days", rows);
}
