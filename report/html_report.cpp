// Written by hand: a few tables and one SVG. Every text that comes from the
// log or the command line is escaped; the chart's scale ends at the slots'
// largest 90th percentile, so one lost packet does not flatten the rest.
#include "report/html_report.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "logfile/timestamp.h"

namespace {

// Builds the whole page as one UTF-8 string, with its style sheet and chart inline. HtmlReport
// writes the tables top to bottom from LogStats and appends the SVG that Chart draws. The small
// helpers nest: Number and Share format a figure, Cell wraps it, Row puts a heading before the
// cells. They join finished HTML, so outside text must be converted by Utf8Of and then escaped by
// EscapeHtml before it reaches them. Chart works in units of this width and height, which the
// browser stretches to the size the style sheet sets.
constexpr int kChartWidth = 1000, kChartHeight = 300;
// Failures are marked in a strip along the foot of the chart, as tall as their share of a slot's probes.
constexpr int kFailureStrip = 60;

std::string Number(double value, int decimals = 0)
{
    char text[64];
    snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

std::string Share(int64_t part, int64_t whole)
{
    // A whole of 0 gives a dash instead of a division by zero; 3 of 400 gives "0.75 %".
    return whole > 0 ? Number(100.0 * static_cast<double>(part) / static_cast<double>(whole), 2) + " %" : "-";
}

std::string Stamp(const LocalDateTime& when)
{
    return EscapeHtml(Utf8Of(FormatDateTime(when)));
}

// Takes HTML, not text, and escapes nothing. A number gets the class that the style sheet aligns
// to the right.
std::string Cell(const std::string& html, bool number = true)
{
    return number ? "<td class=\"n\">" + html + "</td>" : "<td>" + html + "</td>";
}

std::string Row(const Text& label, const std::string& cells)
{
    // The label is converted but not escaped, so it must be fixed text without markup characters.
    return "<tr><th>" + Utf8Of(label) + "</th>" + cells + "</tr>\n";
}

std::string FiguresCells(const Histogram& h)
{
    // Still five cells, so that the row keeps in step with the table's headings.
    if (h.Count() == 0)
        return Cell("-") + Cell("-") + Cell("-") + Cell("-") + Cell("0");
    // The order must match the headings HtmlReport writes for the times table: median, 90%, 99%,
    // largest, samples.
    return Cell(Number(h.Percentile(0.5))) + Cell(Number(h.Percentile(0.9))) + Cell(Number(h.Percentile(0.99))) +
           Cell(Number(h.Largest())) + Cell(Number(static_cast<double>(h.Count())));
}

std::string MedianCell(const Histogram& h)
{
    // A histogram may be empty although its hour has probes, for instance when all of them failed;
    // a dash then stands for the median.
    return Cell(h.Count() ? Number(h.Percentile(0.5)) : "-");
}

// x of a slot's middle, y of a time in ms on a scale that ends at top.
double X(size_t slot, size_t slots)
{
    // The half puts the point in the middle of its slot: of 10 slots, the first is at 50 and the
    // last at 950.
    return (static_cast<double>(slot) + 0.5) * kChartWidth / static_cast<double>(slots);
}

double Y(int32_t ms, int32_t top)
{
    // SVG counts y downwards, so the height is taken from the foot: 50 ms on a scale to 100 lies
    // at 150. Times above top are held at the upper edge. top must be above 0.
    return kChartHeight - static_cast<double>(std::min(ms, top)) * kChartHeight / top;
}

std::string Chart(const LogStats& stats)
{
    const std::vector<Slot>& slots = stats.Slots();
    // Starting at 10 keeps Y's divisor above 0 and stops a very fast line from having tiny
    // differences blown up. A slot without samples gives a negative percentile, which cannot raise
    // the maximum.
    int32_t top = 10;
    for (const Slot& s : slots)
        top = std::max({top, s.Percentile(s.connect, 0.9), s.Percentile(s.receive, 0.9)});
    // The extra 20 units make room for the two stamps below the plot.
    std::string svg = "<svg viewBox=\"0 0 " + Number(kChartWidth) + " " + Number(kChartHeight + 20) +
                      "\" preserveAspectRatio=\"none\" role=\"img\">\n";
    // One unit is left free between neighbouring bars, but a bar is at least 1 wide so that it
    // stays visible: 100 slots give 9, 2000 slots would give -0.5 and get 1.
    const double width = std::max(1.0, static_cast<double>(kChartWidth) / static_cast<double>(slots.size()) - 1);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].failures == 0)
            continue;
        // With 15 of 60 probes failed, the bar is a quarter of the strip: 15 units high, from y
        // 285 down to the foot.
        const double height =
            kFailureStrip * static_cast<double>(slots[i].failures) / static_cast<double>(slots[i].probes);
        svg += "<rect class=\"failures\" x=\"" + Number(X(i, slots.size()) - width / 2, 1) + "\" y=\"" +
               Number(kChartHeight - height, 1) + "\" width=\"" + Number(width, 1) + "\" height=\"" +
               Number(height, 1) + "\"/>\n";
    }
    const struct {
        const char* name;
        // A pointer to member lets one loop draw both series. The name begins the CSS classes, so
        // it must match those in HtmlReport's style sheet.
        std::vector<uint32_t> Slot::*buckets;
    } series[] = {{"connect", &Slot::connect}, {"receive", &Slot::receive}};
    for (const auto& s : series) {
        std::string median, upper, lower;
        for (size_t i = 0; i < slots.size(); ++i) {
            const int32_t m = slots[i].Percentile(slots[i].*s.buckets, 0.5);
            // A negative percentile means the slot has no samples of this kind. It adds no point,
            // and the line runs straight from the slot before to the one after.
            if (m < 0)
                continue;
            const std::string x = Number(X(i, slots.size()), 1);
            median += x + "," + Number(Y(m, top), 1) + " ";
            upper += x + "," + Number(Y(slots[i].Percentile(slots[i].*s.buckets, 0.9), top), 1) + " ";
            // Put in front, not behind, so that these points run from right to left. The polygon
            // then goes out along the 90th percentile and comes back along the median; in the same
            // direction both ways its outline would cross itself.
            lower = x + "," + Number(Y(m, top), 1) + " " + lower;
        }
        // The band is written before the median so that the line is drawn on top of it.
        svg += std::string("<polygon class=\"") + s.name + "-band\" points=\"" + upper + lower + "\"/>\n";
        svg += std::string("<polyline class=\"") + s.name + "-median\" points=\"" + median + "\"/>\n";
    }
    svg += "<text x=\"4\" y=\"14\">" + Number(top) + " ms</text>\n";
    svg += "<text x=\"4\" y=\"" + Number(kChartHeight + 16) + "\">" + Stamp(stats.Oldest()) + "</text>\n";
    // Anchored at its end, the newest stamp grows leftwards from near the right edge and stays
    // inside the chart.
    svg += "<text x=\"" + Number(kChartWidth - 4) + "\" y=\"" + Number(kChartHeight + 16) +
           "\" text-anchor=\"end\">" + Stamp(stats.Newest()) + "</text>\n</svg>\n";
    return svg;
}

} // namespace

std::string Utf8Of(const Text& text)
{
    // The Windows conversion fails on a length of 0, so empty text is answered here.
    if (text.empty())
        return std::string();
    // Each conversion runs twice: first without a buffer to learn the size, then to fill it.
    // Lengths are passed explicitly, so no terminating zero is counted or written. The input is
    // read as code page 936, which holds for the literals in HtmlReport as well.
    const int wide = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring unicode(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), &unicode[0], wide);
    // For UTF-8 the last two arguments must be null, or the call fails.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, unicode.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, unicode.data(), wide, &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

std::string EscapeHtml(const std::string& utf8)
{
    std::string out;
    // One pass over the input, so the ampersand of an entity just written is not escaped again.
    // The bytes of a multi-byte UTF-8 character are all above ASCII and match no case. Both quotes
    // are replaced, so the result also fits inside an attribute.
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string HtmlReport(const ReportInput& input, const LogStats& stats)
{
    const int64_t probes = stats.Probes();
    std::string html = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">\n<title>" +
                       Utf8Of("Quorvex 线路报告") + "</title>\n<style>\n"
                       "body{font-family:sans-serif;margin:1.5em;max-width:70em}table{border-collapse:collapse;margin:.5em 0 1.5em}"
                       "th,td{border:1px solid #bbb;padding:.2em .6em}td.n{text-align:right}"
                       "svg{width:100%;height:22em;border:1px solid #bbb}svg text{font-size:13px}"
                       ".connect-median{fill:none;stroke:#1565c0;stroke-width:1.5}.connect-band{fill:#1565c0;opacity:.15}"
                       ".receive-median{fill:none;stroke:#2e7d32;stroke-width:1.5}.receive-band{fill:#2e7d32;opacity:.15}"
                       ".failures{fill:#c62828}\n</style></head><body>\n";
    html += "<h1>" + Utf8Of("Quorvex 线路报告") + "</h1>\n<table id=\"summary\">\n";
    html += Row("日志文件", Cell(EscapeHtml(Utf8Of(input.logPath)), false));
    // Without probes there is no oldest or newest stamp to show, so a dash takes their place.
    html += Row("时段", Cell(probes ? Stamp(stats.Oldest()) + " &ndash; " + Stamp(stats.Newest()) : "-", false));
    html += Row("探测次数", Cell(Number(static_cast<double>(probes))));
    html += Row("跳过的行 (skipped)", Cell(Number(static_cast<double>(input.skipped))));
    html += "</table>\n<h2>" + Utf8Of("失败") + "</h2>\n<table id=\"failures\">\n<tr><th></th><th>" +
            Utf8Of("次数") + "</th><th>" + Utf8Of("占比") + "</th></tr>\n";
    // Pairs each label with its kind of failure, so that the loop below fills count and share from
    // the same one. The shares are of all probes, not of all failures.
    const struct {
        const char* label;
        ResultFields::Kind kind;
    } kinds[] = {{"连接失败", ResultFields::kConnectFailed},
                 {"发送数据失败", ResultFields::kSendFailed},
                 {"接收数据失败", ResultFields::kReceiveFailed}};
    for (const auto& k : kinds)
        html += Row(k.label, Cell(Number(static_cast<double>(stats.Failures(k.kind)))) +
                                 Cell(Share(stats.Failures(k.kind), probes)));
    html += "</table>\n<h2>" + Utf8Of("延时 (ms)") + "</h2>\n<table id=\"times\">\n<tr><th></th><th>" +
            Utf8Of("中位数") + "</th><th>90%</th><th>99%</th><th>" + Utf8Of("最大") + "</th><th>" + Utf8Of("样本") +
            "</th></tr>\n";
    html += Row("连接延时", FiguresCells(stats.Connect()));
    html += Row("接收数据延时", FiguresCells(stats.Receive()));
    html += "</table>\n<h2>" + Utf8Of("最长的连续失败") + "</h2>\n<table id=\"outages\">\n<tr><th>" +
            Utf8Of("连续失败次数") + "</th><th>" + Utf8Of("从") + "</th><th>" + Utf8Of("到") + "</th></tr>\n";
    for (const Outage& o : stats.Outages())
        html += "<tr>" + Cell(Number(static_cast<double>(o.probes))) + Cell(Stamp(o.from), false) +
                Cell(Stamp(o.to), false) + "</tr>\n";
    html += "</table>\n<h2>" + Utf8Of("按小时") + "</h2>\n<table id=\"hours\">\n<tr><th>" + Utf8Of("时") +
            "</th><th>" + Utf8Of("探测") + "</th><th>" + Utf8Of("失败") + "</th><th>" + Utf8Of("失败率") + "</th><th>" +
            Utf8Of("连接延时中位数") + "</th><th>" + Utf8Of("接收数据延时中位数") + "</th></tr>\n";
    for (int h = 0; h < 24; ++h) {
        const HourRow& row = stats.Hour(h);
        // Hours without probes get no row, so the table may have fewer than 24.
        if (row.probes == 0)
            continue;
        html += "<tr>" + Cell(Number(h)) + Cell(Number(static_cast<double>(row.probes))) +
                Cell(Number(static_cast<double>(row.failures))) + Cell(Share(row.failures, row.probes)) +
                MedianCell(row.connect) + MedianCell(row.receive) + "</tr>\n";
    }
    // The chart goes in unescaped because it is markup; Chart has already escaped the stamps
    // inside it.
    html += "</table>\n<h2>" + Utf8Of("连接延时与接收数据延时") + "</h2>\n<p>" +
            Utf8Of("线：每个时间段的中位数；浅色带：中位数到 90%；红色：失败所占比例。") + "</p>\n" + Chart(stats) +
            "</body></html>\n";
    return html;
}
