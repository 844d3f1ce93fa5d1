// Every text that comes from a log or a path is escaped, in HTML as in the
// script's data; the page's own texts are UTF-8 literals. With several logs
// every summary table has a column per line.
#include "report/page/html_report.h"

#include <charconv>

#include "report/findings/figure_words.h"
#include "report/page/findings_section.h"
#include "report/page/page_assets.h"
#include "report/page/page_text.h"
#include "report/read/encoding.h"

namespace {

using Lines = std::vector<LineFigures>;

std::string Stamp(int64_t seconds)
{
    return EscapeHtml(Utf8Stamp(seconds));
}

std::string Cell(const std::string& html, bool number = true)
{
    return (number ? "<td class=\"n\">" : "<td>") + html + "</td>";
}

std::string MsOrDash(const std::optional<int32_t>& ms)
{
    return ms ? std::to_string(*ms) : "-";
}

// A row of a summary table: its label, then one cell per line.
template <typename CellOf>
std::string Row(const char* label, const Lines& lines, CellOf cellOf)
{
    std::string row = std::string("<tr><th>") + label + "</th>";
    for (const LineFigures& line : lines)
        row += cellOf(line);
    return row + "</tr>\n";
}

std::string HeaderRow(const Lines& lines, const char* corner = "", int span = 1)
{
    std::string row = std::string("<tr><th>") + corner + "</th>";
    for (const LineFigures& line : lines)
        row += (span > 1 ? "<th colspan=\"" + std::to_string(span) + "\">" : std::string("<th>")) +
               EscapeHtml(line.name) + "</th>";
    return row + "</tr>\n";
}

std::string Table(const char* id, const std::string& rows)
{
    return std::string("<table id=\"") + id + "\">\n" + rows + "</table>\n";
}

std::string Headline(const Lines& lines)
{
    std::string rows = HeaderRow(lines);
    rows += Row(u8"日志文件", lines, [](const LineFigures& l) { return Cell(EscapeHtml(l.logPath), false); });
    rows += Row(u8"时段", lines, [](const LineFigures& l) {
        const LineCounts& c = l.stats->Counts();
        return Cell(c.Probes() ? Stamp(c.Oldest()) + " &ndash; " + Stamp(c.Newest()) : "-", false);
    });
    rows += Row(u8"探测次数", lines, [](const LineFigures& l) { return Cell(Grouped(l.stats->Counts().Probes())); });
    rows += Row(u8"可用率", lines, [](const LineFigures& l) {
        const LineCounts& c = l.stats->Counts();
        return Cell("<b>" + Percent(c.Probes() - c.Failed(), c.Probes()) + "</b>");
    });
    rows += Row(u8"失败时长", lines, [](const LineFigures& l) {
        const OutageTracker& o = l.stats->Outages();
        return Cell(o.Count() == 0 ? "-" : DurationInWords(o.Seconds()));
    });
    rows += Row(u8"最长连续失败", lines, [](const LineFigures& l) {
        if (l.stats->Outages().Longest().empty())
            return Cell("-");
        const Outage& o = l.stats->Outages().Longest().front();
        return Cell(DurationInWords(o.Seconds()) + u8"，从 " + Stamp(o.from), false);
    });
    rows += Row(u8"连接延时中位数 (ms)", lines,
                [](const LineFigures& l) { return Cell(MsOrDash(l.stats->Connect().Percentile(0.5))); });
    rows += Row(u8"接收数据延时中位数 (ms)", lines,
                [](const LineFigures& l) { return Cell(MsOrDash(l.stats->Receive().Percentile(0.5))); });
    rows += Row(u8"跳过的行 (skipped)", lines, [](const LineFigures& l) { return Cell(Grouped(l.skipped)); });
    return Table("headline", rows);
}

std::string FailureTable(const Lines& lines)
{
    std::string rows = HeaderRow(lines, "", 2);
    const struct {
        const char* label;
        ResultFields::Kind kind;
    } kinds[] = {{u8"连接失败", ResultFields::kConnectFailed},
                 {u8"发送数据失败", ResultFields::kSendFailed},
                 {u8"接收数据失败", ResultFields::kReceiveFailed}};
    for (const auto& k : kinds)
        rows += Row(k.label, lines, [&](const LineFigures& l) {
            const LineCounts& c = l.stats->Counts();
            return Cell(Grouped(c.Failures(k.kind))) + Cell(Percent(c.Failures(k.kind), c.Probes()));
        });
    return Table("failures", rows);
}

std::string TimesTable(const Lines& lines)
{
    std::string rows = HeaderRow(lines);
    const struct {
        const char* label;
        const MsCounter& (LogStats::*counter)() const;
    } series[] = {{u8"连接延时", &LogStats::Connect}, {u8"接收数据延时", &LogStats::Receive}};
    const struct {
        const char* label;
        double fraction; // 0: the largest; -1: the count
    } figures[] = {{u8"中位数", 0.5}, {"90%", 0.9}, {"99%", 0.99}, {u8"最大", 0}, {u8"样本", -1}};
    for (const auto& s : series)
        for (const auto& f : figures)
            rows += Row((std::string(s.label) + " " + f.label).c_str(), lines, [&](const LineFigures& l) {
                const MsCounter& c = (l.stats->*s.counter)();
                return Cell(f.fraction < 0 ? Grouped(c.Count())
                                           : MsOrDash(f.fraction == 0 ? c.Largest() : c.Percentile(f.fraction)));
            });
    return Table("times", rows);
}

std::string OutageTable(const Lines& lines)
{
    std::string rows = std::string("<tr><th>") + u8"线路" + "</th><th>" + u8"时长" + "</th><th>" + u8"连续失败次数" +
                       "</th><th>" + u8"从" + "</th><th>" + u8"到" + "</th></tr>\n";
    for (const LineFigures& l : lines)
        for (const Outage& o : l.stats->Outages().Longest())
            rows += "<tr>" + Cell(EscapeHtml(l.name), false) + Cell(DurationInWords(o.Seconds())) +
                    Cell(Grouped(o.probes)) + Cell(Stamp(o.from), false) + Cell(Stamp(o.to), false) + "</tr>\n";
    return Table("outages", rows);
}

std::string HourOfDayTable(const Lines& lines)
{
    std::string rows = HeaderRow(lines, u8"时", 4);
    rows += "<tr><th></th>";
    for (size_t i = 0; i < lines.size(); ++i)
        rows += std::string("<th>") + u8"探测" + "</th><th>" + u8"失败率" + "</th><th>" + u8"连接延时中位数" +
                "</th><th>" + u8"接收数据延时中位数" + "</th>";
    rows += "</tr>\n";
    for (int h = 0; h < 24; ++h) {
        bool any = false;
        for (const LineFigures& l : lines)
            any = any || l.stats->Hours().Hour(h).probes > 0;
        if (any)
            rows += Row(std::to_string(h).c_str(), lines, [&](const LineFigures& l) {
                const HourRow& row = l.stats->Hours().Hour(h);
                return Cell(Grouped(row.probes)) + Cell(Percent(row.failures, row.probes)) +
                       Cell(MsOrDash(row.connect.Percentile(0.5))) + Cell(MsOrDash(row.receive.Percentile(0.5)));
            });
    }
    return Table("hours", rows);
}

// A level's columns, by the keys the page's script reads them by: each
// bucket's place from the level's first, then its figures.
constexpr char kPlaceKey[] = "t";
const struct {
    const char* key;
    int32_t (*valueOf)(const Bucket&);
} kChartColumns[] = {
    {"n", [](const Bucket& b) { return b.probes; }},
    {"f", [](const Bucket& b) { return b.Failed(); }},
    {"cm", [](const Bucket& b) { return b.connectMedian; }},
    {"c9", [](const Bucket& b) { return b.connect90; }},
    {"rm", [](const Bucket& b) { return b.receiveMedian; }},
    {"r9", [](const Bucket& b) { return b.receive90; }},
};

template <typename ValueOf>
std::string Column(const char* key, const std::vector<Bucket>& buckets, ValueOf valueOf)
{
    std::string out = std::string("\"") + key + "\":[";
    out.reserve(buckets.size() * 4);
    char digits[16];
    for (size_t i = 0; i < buckets.size(); ++i) {
        if (i)
            out += ',';
        // Every figure fits 32 bits (the times are counted in buckets), where no 64-bit division is needed.
        const int32_t v = static_cast<int32_t>(valueOf(buckets[i]));
        if (v == Bucket::kNone)
            out += "null";
        else
            out.append(digits, std::to_chars(digits, digits + sizeof(digits), v).ptr);
    }
    return out + "]";
}

// The charts' data: each line's buckets at each of its levels, finest first,
// a column a figure, times as buckets from the level's first.
std::string ChartData(const Lines& lines)
{
    std::string json = "{\"lines\":[";
    for (size_t i = 0; i < lines.size(); ++i) {
        json += (i ? ",\n{" : "\n{") + std::string("\"name\":") + JsonString(lines[i].name) + ",\"levels\":[";
        const std::vector<const BucketSeries*> levels = lines[i].stats->ChartLevels();
        for (size_t l = 0; l < levels.size(); ++l) {
            const std::vector<Bucket>& buckets = levels[l]->Buckets();
            const int64_t width = levels[l]->Seconds(), first = buckets.empty() ? 0 : buckets.front().start;
            json += (l ? ",\n{" : "\n{") + std::string("\"width\":") + std::to_string(width) +
                    ",\"first\":" + std::to_string(first) + ",\n" +
                    Column(kPlaceKey, buckets, [&](const Bucket& b) { return (b.start - first) / width; });
            for (const auto& column : kChartColumns)
                json += ",\n" + Column(column.key, buckets, column.valueOf);
            json += "}";
        }
        json += "]}";
    }
    return json + "]}";
}

} // namespace

std::string HtmlReport(const Lines& lines, const std::vector<Finding>& findings)
{
    std::vector<std::string> names;
    for (const LineFigures& line : lines)
        names.push_back(line.name);
    std::string html = std::string("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">\n<title>") +
                       u8"Quorvex 线路报告" + "</title>\n<style>\n" + page_assets::kPageCss + page_assets::kUplotCss +
                       "</style></head><body>\n<h1>" + u8"Quorvex 线路报告" + "</h1>\n";
    html += FindingsSection(findings, names);
    html += Headline(lines);
    // What a person looks at first comes first: the charts, then the detail tables.
    html += std::string("<h2>") + u8"连接延时与接收数据延时" + "</h2>\n<p>" +
            u8"每条线路一种颜色。线：每个时段的中位数；浅色带：中位数到 90%；下方的柱：失败所占比例。"
            u8"在任一张图上拖动可一起放大，双击或按“整个时段”回到全部；点图例可隐藏或显示一条线路。" +
            "</p>\n<p><span id=\"span\"></span> <button id=\"whole\" type=\"button\">" + u8"整个时段" +
            "</button></p>\n<div id=\"charts\"></div>\n";
    html += std::string("<h2>") + u8"失败" + "</h2>\n" + FailureTable(lines);
    html += std::string("<h2>") + u8"延时 (ms)" + "</h2>\n" + TimesTable(lines);
    html += std::string("<h2>") + u8"最长的连续失败" + "</h2>\n" + OutageTable(lines);
    html += std::string("<h2>") + u8"按小时" + "</h2>\n" + HourOfDayTable(lines);
    html += "<script type=\"application/json\" id=\"report-data\">";
    // The data is most of the page: appended, not copied again with every piece that follows it.
    html += ChartData(lines);
    for (const char* piece : {"</script>\n<script>\n", page_assets::kUplotJs, "\n</script>\n<script>\n",
                              page_assets::kChartJs, "\n</script>\n<!--\n", page_assets::kUplotLicence,
                              "\n-->\n</body></html>\n"})
        html += piece;
    return html;
}
