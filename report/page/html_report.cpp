// Every text that comes from a log or a path is escaped, in HTML as in the
// script's data; the page's own texts are UTF-8 literals. Every table has a
// row per line, the lines in their order, each row in its line's colour, so
// eight lines fit the width of a screen.
#include "report/page/html_report.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <variant>

#include "logfile/timestamp.h"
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

// Each line's colour on every table and chart: the Okabe–Ito colours, which stay apart for the
// common colour blindnesses, the yellow darkened to stand on white.
const char* const kLineColours[] = {"#0072b2", "#e69f00", "#009e73", "#cc79a7", "#56b4e9", "#d55e00", "#000000", "#b59f00"};

const char* ColourOf(size_t line)
{
    return kLineColours[line % std::size(kLineColours)];
}

// A line's place and grade, from the findings; 0 where it has none (a log without probes).
struct Standing {
    int rank = 0, grade = 0;
};

std::vector<Standing> StandingsOf(size_t lines, const std::vector<Finding>& findings)
{
    std::vector<Standing> standings(lines);
    for (const Finding& f : findings) {
        if (const auto* r = std::get_if<RankFinding>(&f))
            standings[r->line].rank = r->rank;
        if (const auto* g = std::get_if<GradeFinding>(&f))
            standings[g->line].grade = g->grade;
    }
    // A single line is first of one.
    if (lines == 1 && standings[0].grade != 0)
        standings[0].rank = 1;
    return standings;
}

// The lines in their order: by place, the unplaced last, in the order they were given within one.
std::vector<size_t> InOrder(const std::vector<Standing>& standings)
{
    std::vector<size_t> order(standings.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ra = standings[a].rank ? standings[a].rank : INT32_MAX, rb = standings[b].rank ? standings[b].rank : INT32_MAX;
        return ra < rb;
    });
    return order;
}

// A line's first cell: its name in its colour, its log's path in a tooltip.
std::string NameCell(const LineFigures& line, size_t index)
{
    return std::string("<td class=\"line\" title=\"") + EscapeHtml(line.logPath) + "\"><span class=\"swatch\" style=\"background:" +
           ColourOf(index) + "\"></span>" + EscapeHtml(line.name) + "</td>";
}

std::string RowStart(const LineFigures& line, size_t index, const std::string& more = "")
{
    return "<tr data-line=\"" + EscapeHtml(line.name) + "\"" + more + " style=\"border-left:6px solid " + ColourOf(index) + "\">";
}

std::string HeaderRow(std::initializer_list<const char*> headers)
{
    std::string row = "<tr>";
    for (const char* h : headers)
        row += std::string("<th>") + h + "</th>";
    return row + "</tr>\n";
}

std::string Table(const char* id, const std::string& rows)
{
    return std::string("<table id=\"") + id + "\">\n" + rows + "</table>\n";
}

const char* const kGradeNames[] = {"-", u8"很差", u8"差", u8"中", u8"良", u8"优"};

// The order first: one row a line, best first, with what a person asks of it.
std::string OrderTable(const Lines& lines, const std::vector<Standing>& standings)
{
    std::string rows = HeaderRow({u8"名次", u8"线路", u8"评级", u8"可用率", u8"失败时长", u8"最长连续失败",
                                  u8"连接延时中位数 / 90% (ms)", u8"接收数据延时中位数 / 90% (ms)", u8"抖动 (ms)", u8"时段"});
    for (size_t i : InOrder(standings)) {
        const LineFigures& l = lines[i];
        const LineCounts& c = l.stats->Counts();
        const OutageTracker& o = l.stats->Outages();
        const Standing& s = standings[i];
        rows += RowStart(l, i, " data-rank=\"" + (s.rank ? std::to_string(s.rank) : std::string("-")) + "\"" +
                                   " data-probes=\"" + std::to_string(c.Probes()) + "\" data-skipped=\"" +
                                   std::to_string(l.skipped) + "\"") +
                Cell(s.rank ? std::to_string(s.rank) : "-") + NameCell(l, i) + Cell(kGradeNames[s.grade], false) +
                Cell("<b>" + Percent(c.Probes() - c.Failed(), c.Probes()) + "</b>") +
                Cell(o.Count() == 0 ? "-" : DurationInWords(o.Seconds())) +
                Cell(o.Longest().empty() ? "-" : DurationInWords(o.Longest().front().Seconds()) + u8"，从 " + Stamp(o.Longest().front().from), false) +
                Cell(MsOrDash(l.stats->Connect().Percentile(0.5)) + " / " + MsOrDash(l.stats->Connect().Percentile(0.9))) +
                Cell(MsOrDash(l.stats->Receive().Percentile(0.5)) + " / " + MsOrDash(l.stats->Receive().Percentile(0.9))) +
                Cell(c.Jitter() ? std::to_string(*c.Jitter()) : "-") +
                Cell(c.Probes() ? Stamp(c.Oldest()) + " &ndash; " + Stamp(c.Newest()) : "-", false) + "</tr>\n";
    }
    return Table("order", rows);
}

std::string FailureTable(const Lines& lines, const std::vector<size_t>& order)
{
    std::string rows = HeaderRow({u8"线路", u8"探测次数", u8"跳过的行 (skipped)", u8"连接失败", "%", u8"发送数据失败", "%",
                                  u8"接收数据失败", "%"});
    for (size_t i : order) {
        const LineCounts& c = lines[i].stats->Counts();
        rows += RowStart(lines[i], i) + NameCell(lines[i], i) + Cell(Grouped(c.Probes())) + Cell(Grouped(lines[i].skipped));
        for (const auto kind : {ResultFields::kConnectFailed, ResultFields::kSendFailed, ResultFields::kReceiveFailed})
            rows += Cell(Grouped(c.Failures(kind))) + Cell(Percent(c.Failures(kind), c.Probes()));
        rows += "</tr>\n";
    }
    return Table("failures", rows);
}

std::string TimesTable(const Lines& lines, const std::vector<size_t>& order)
{
    std::string rows = std::string("<tr><th rowspan=\"2\">") + u8"线路" + "</th><th colspan=\"5\">" + u8"连接延时" +
                       "</th><th colspan=\"5\">" + u8"接收数据延时" + "</th></tr>\n<tr>";
    const struct {
        const char* label;
        double fraction; // 0: the largest; -1: the count
    } figures[] = {{u8"中位数", 0.5}, {"90%", 0.9}, {"99%", 0.99}, {u8"最大", 0}, {u8"样本", -1}};
    for (int twice = 0; twice < 2; ++twice)
        for (const auto& f : figures)
            rows += std::string("<th>") + f.label + "</th>";
    rows += "</tr>\n";
    for (size_t i : order) {
        rows += RowStart(lines[i], i) + NameCell(lines[i], i);
        for (const MsCounter* c : {&lines[i].stats->Connect(), &lines[i].stats->Receive()})
            for (const auto& f : figures)
                rows += Cell(f.fraction < 0 ? Grouped(c->Count()) : MsOrDash(f.fraction == 0 ? c->Largest() : c->Percentile(f.fraction)));
        rows += "</tr>\n";
    }
    return Table("times", rows);
}

std::string OutageTable(const Lines& lines, const std::vector<size_t>& order)
{
    std::string rows = HeaderRow({u8"线路", u8"时长", u8"连续失败次数", u8"从", u8"到"});
    for (size_t i : order)
        for (const Outage& o : lines[i].stats->Outages().Longest())
            rows += RowStart(lines[i], i) + NameCell(lines[i], i) + Cell(DurationInWords(o.Seconds())) + Cell(Grouped(o.probes)) +
                    Cell(Stamp(o.from), false) + Cell(Stamp(o.to), false) + "</tr>\n";
    return Table("outages", rows);
}

std::string HourOfDayTable(const Lines& lines, const std::vector<size_t>& order)
{
    std::string rows = HeaderRow({u8"线路", u8"时", u8"探测", u8"失败率", u8"连接延时中位数", u8"接收数据延时中位数"});
    for (size_t i : order)
        for (int h = 0; h < kDayHours; ++h) {
            const HourRow& row = lines[i].stats->Hours().Hour(h);
            if (row.probes > 0)
                rows += RowStart(lines[i], i) + NameCell(lines[i], i) + Cell(std::to_string(h)) + Cell(Grouped(row.probes)) +
                        Cell(Percent(row.failures, row.probes)) + Cell(MsOrDash(row.connect.Percentile(0.5))) +
                        Cell(MsOrDash(row.receive.Percentile(0.5))) + "</tr>\n";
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

// Appends a column of figures to out, a run of them at a time written in place: room for the most a
// figure of 32 bits and its comma take is made for the run, then kept up to what was written.
template <typename ValueOf>
void AppendColumn(TextWriter& out, const char* key, const BucketList& buckets, ValueOf valueOf)
{
    constexpr size_t kWidest = 12; // "-2147483648,"
    constexpr size_t kRun = 4096;
    out.Append('"');
    out.Append(key);
    out.Append("\":[");
    for (size_t from = 0; from < buckets.size(); from += kRun) {
        const size_t to = std::min(buckets.size(), from + kRun);
        char* at = out.Room((to - from) * kWidest);
        for (size_t i = from; i < to; ++i) {
            // Every figure fits 32 bits (the times are counted in buckets), where no 64-bit division is needed.
            const int32_t v = static_cast<int32_t>(valueOf(buckets[i]));
            if (v == Bucket::kNone) {
                std::memcpy(at, "null", 4);
                at += 4;
            } else {
                at = std::to_chars(at, at + kWidest, v).ptr;
            }
            *at++ = ',';
        }
        // The last comma closes the column instead.
        if (to == buckets.size())
            --at;
        out.Commit(at);
    }
    out.Append(']');
}

// Appends one width of a line's buckets: a column a figure, times as buckets from its first.
void AppendLevel(TextWriter& out, const BucketSeries& series)
{
    const BucketList& buckets = series.Buckets();
    const int64_t width = series.Seconds(), first = buckets.empty() ? 0 : buckets.First().start;
    out.Append("{\"width\":" + std::to_string(width) + ",\"first\":" + std::to_string(first) + ",\n");
    AppendColumn(out, kPlaceKey, buckets, [&](const Bucket& b) { return (b.start - first) / width; });
    for (const auto& column : kChartColumns) {
        out.Append(",\n");
        AppendColumn(out, column.key, buckets, column.valueOf);
    }
    out.Append('}');
}

// Appends the charts' data: each line's colour, its buckets at each of its levels, finest first, and its
// clock hours; into the page itself, which it is most of.
void AppendChartData(TextWriter& out, const Lines& lines)
{
    out.Append("{\"lines\":[");
    for (size_t i = 0; i < lines.size(); ++i) {
        out.Append((i ? ",\n{" : "\n{") + std::string("\"name\":") + JsonString(lines[i].name) + ",\"colour\":\"" +
                   ColourOf(i) + "\",\"levels\":[");
        const std::vector<const BucketSeries*> levels = lines[i].stats->ChartLevels();
        for (size_t l = 0; l < levels.size(); ++l) {
            out.Append(l ? ",\n" : "\n");
            AppendLevel(out, *levels[l]);
        }
        // The clock hours, for the picture of when.
        out.Append("],\n\"hourly\":");
        AppendLevel(out, lines[i].stats->Hourly());
        out.Append('}');
    }
    out.Append("]}");
}

// The newest probe among the lines, on the logs' own clock; none without a probe.
std::string NewestAttribute(const Lines& lines)
{
    bool any = false;
    int64_t newest = 0;
    for (const LineFigures& line : lines)
        if (line.stats->Counts().Probes() > 0 && (!any || line.stats->Counts().Newest() > newest)) {
            newest = line.stats->Counts().Newest();
            any = true;
        }
    if (!any)
        return std::string();
    const LocalDateTime t = DateTimeOfSeconds(newest);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return std::string(" data-newest=\"") + text + "\"";
}

} // namespace

void HtmlReport(const Lines& lines, const std::vector<Finding>& findings, TextWriter& out)
{
    std::vector<std::string> names;
    for (const LineFigures& line : lines)
        names.push_back(line.name);
    const std::vector<Standing> standings = StandingsOf(lines.size(), findings);
    const std::vector<size_t> order = InOrder(standings);
    out.Append(std::string("<!DOCTYPE html>\n<html lang=\"zh-CN\"") + NewestAttribute(lines) +
               "><head><meta charset=\"utf-8\">\n<title>" +
               u8"Quorvex 线路报告" + "</title>\n<style>\n" + page_assets::kPageCss + page_assets::kUplotCss +
               "</style></head><body>\n<h1>" + u8"Quorvex 线路报告" + "</h1>\n");
    out.Append(OrderTable(lines, standings));
    out.Append(FindingsSection(findings, names));
    // What a person looks at first comes first: the charts, the picture of when, then the detail tables.
    out.Append(std::string("<h2>") + u8"连接延时与接收数据延时" + "</h2>\n<p>" +
               u8"每条线路一种颜色。线：每个时段的中位数；浅色带：中位数到 90%（同时最多两条线路：指向或点选图例中的线路）；"
               u8"失败图中每条线路一行，柱高是失败所占比例。在任一张图上拖动可一起放大，双击或按“整个时段”回到全部；"
               u8"点图例可隐藏或显示一条线路。" +
               "</p>\n<p><span id=\"span\"></span> <button id=\"whole\" type=\"button\">" + u8"整个时段" +
               "</button></p>\n<div id=\"legend\"></div>\n<div id=\"charts\"></div>\n");
    out.Append(std::string("<section id=\"when\">\n<h2>") + u8"什么时候" + "</h2>\n<p>" +
               u8"每条线路一张图：每行一天，每格一个小时，颜色是这个小时的接收数据延时中位数（所有线路同一标尺），"
               u8"红框是有失败的小时，虚线框是结论里变慢或更快的时段。指向一格看它的数字，点一格把上面的图放大到那个小时。" +
               "</p>\n<div id=\"grids\"></div>\n</section>\n");
    out.Append(std::string("<h2>") + u8"失败" + "</h2>\n" + FailureTable(lines, order));
    out.Append(std::string("<h2>") + u8"延时 (ms)" + "</h2>\n" + TimesTable(lines, order));
    out.Append(std::string("<h2>") + u8"最长的连续失败" + "</h2>\n" + OutageTable(lines, order));
    out.Append(std::string("<h2>") + u8"按小时" + "</h2>\n" + HourOfDayTable(lines, order));
    out.Append("<script type=\"application/json\" id=\"report-data\">");
    // The data is most of the page.
    AppendChartData(out, lines);
    for (const char* piece : {"</script>\n<script>\n", page_assets::kUplotJs, "\n</script>\n<script>\n",
                              page_assets::kChartJs, "\n</script>\n<!--\n", page_assets::kUplotLicence,
                              "\n-->\n</body></html>\n"})
        out.Append(piece);
}
