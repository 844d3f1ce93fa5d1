// Every text that comes from a log or a path is escaped, in HTML as in the
// script's data; the page's own texts are UTF-8 literals. Every table has a
// row per line, the lines in their order (best first, as in the page's data),
// each row in its line's colour, so eight lines fit the width of a screen.
#include "report/page/html_report.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <variant>

#include "report/figures/probe_interval.h"
#include "report/findings/days.h"
#include "report/findings/failed_how.h"
#include "report/findings/figure_words.h"
#include "report/findings/finding_words.h"
#include "report/findings/own_record.h"
#include "report/findings/rules.h"
#include "report/findings/together.h"
#include "report/page/days_table.h"
#include "report/page/findings_section.h"
#include "report/page/outage_table.h"
#include "report/page/page_assets.h"
#include "report/page/page_text.h"
#include "report/page/table_cells.h"
#include "report/read/encoding.h"

namespace {

using Lines = std::vector<LineFigures>;

std::string MsOrDash(const std::optional<int32_t>& ms)
{
    return ms ? std::to_string(*ms) : "-";
}

// A line's place and grade, from the findings; 0 where it has none (a log without probes); the
// grade's sentence, which its cell's title says.
struct Standing {
    int rank = 0, grade = 0;
    std::string gradeWords, rankWords; // rankWords: what puts it at its place
    OwnRecord own;
};

std::vector<Standing> StandingsOf(size_t lines, const std::vector<Finding>& findings, const std::vector<std::string>& names)
{
    std::vector<Standing> standings(lines);
    for (const Finding& f : findings) {
        if (const auto* r = std::get_if<RankFinding>(&f)) {
            standings[r->line].rank = r->rank;
            standings[r->line].rankWords = WordsOf(f, names).sentence;
        }
        if (const auto* g = std::get_if<GradeFinding>(&f)) {
            standings[g->line].grade = g->grade;
            standings[g->line].own = g->own;
            standings[g->line].gradeWords = WordsOf(f, names).sentence + " " + GradeScalesInWords();
        }
    }
    // A single line is first of one.
    if (lines == 1 && standings[0].grade != 0)
        standings[0].rank = 1;
    return standings;
}

// The lines in their order: by place, the unplaced last; within one the better grade first, then in
// the order they were given.
std::vector<size_t> InOrder(const std::vector<Standing>& standings)
{
    std::vector<size_t> order(standings.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ra = standings[a].rank ? standings[a].rank : INT32_MAX, rb = standings[b].rank ? standings[b].rank : INT32_MAX;
        return ra != rb ? ra < rb : standings[a].grade > standings[b].grade;
    });
    return order;
}

const char* const kGradeNames[] = {"-", u8"很差", u8"差", u8"中", u8"良", u8"优"};

// The period of all the lines' probes; none where no line probed.
struct Period {
    bool any = false;
    int64_t oldest = 0, newest = 0;
};

Period PeriodOf(const Lines& lines)
{
    Period p;
    for (const LineFigures& l : lines) {
        const LineCounts& c = l.stats->Counts();
        if (c.Probes() == 0)
            continue;
        p.oldest = p.any ? std::min(p.oldest, c.Oldest()) : c.Oldest();
        p.newest = p.any ? std::max(p.newest, c.Newest()) : c.Newest();
        p.any = true;
    }
    return p;
}

// A line's span is its own where it begins or ends further from the period's than this many of its
// probes: a log that ended a second before the others, or is a probe behind in a watch, shares it.
constexpr double kOwnSpanProbes = 2;

// A line probed over a span of its own, not the period's.
bool OwnSpan(const LineFigures& line, const Period& period)
{
    const LineCounts& c = line.stats->Counts();
    const double slack = kOwnSpanProbes * ProbeInterval(*line.stats);
    return c.Probes() && (static_cast<double>(c.Oldest() - period.oldest) > slack ||
                          static_cast<double>(period.newest - c.Newest()) > slack);
}

// A stamp without its year where the whole period lies within one year, which the headline says.
std::string StampWithin(int64_t seconds, const Period& period)
{
    const std::string stamp = Utf8Stamp(seconds), year = u8"年";
    const bool oneYear = Utf8Stamp(period.oldest).substr(0, 4) == Utf8Stamp(period.newest).substr(0, 4);
    const size_t at = stamp.find(year);
    return "<span class=\"stamp\">" + EscapeHtml(oneYear && at != std::string::npos ? stamp.substr(at + year.size()) : stamp) +
           "</span>";
}

// A line's longest outage of its own, or that it had none but scattered failures, or none at all.
std::string LongestInWords(const OwnRecord& own, const Period& period)
{
    const std::optional<Outage> outage = OwnOutageOf(own);
    if (own.intermittent && (!outage || own.intermittent->LostSeconds() > outage->Seconds()))
        return IntermittentInWords(*own.intermittent) + u8"，从 " + StampWithin(own.intermittent->from, period);
    if (outage)
        return DurationInWords(outage->Seconds()) + u8"，从 " + StampWithin(outage->from, period);
    if (own.probes == 0)
        return "-";
    return own.failed == 0 ? u8"没有自己的失败" : u8"没有自己的中断，只有零星失败";
}

// The time all lines failed together, said once apart from every line's own figures.
std::string SharedTimeNote(const std::vector<TogetherFinding>& together)
{
    int64_t seconds = 0;
    for (const TogetherFinding& t : together)
        seconds += t.seconds;
    if (seconds == 0)
        return "";
    return "<p class=\"note\" id=\"shared-time\" data-seconds=\"" + std::to_string(seconds) + "\">" + u8"另有 " +
           SpanInWords(seconds) + u8" 所有线路同时失败，不计入各线路。" + "</p>\n";
}

// The order first: one row a line, best first, with what a person asks of it; the lines' spans only
// where some line's differs from the period the headline says, each line's then, so the column is
// read down. Both cells of words wrap between their stamps, so a narrow window holds the table.
std::string OrderTable(const Lines& lines, const std::vector<Standing>& standings, const std::vector<size_t>& order)
{
    const Period period = PeriodOf(lines);
    const bool spans = std::any_of(lines.begin(), lines.end(), [&](const LineFigures& l) { return OwnSpan(l, period); });
    // The long headers wrap, the short ones never, so eight lines fit a narrow screen.
    std::string rows = "<tr><th>" + std::string(u8"名次") + "</th><th>" + u8"线路" + "</th><th>" + u8"评级" + "</th><th>" +
                       u8"可用率" + "</th><th>" + u8"失败时长" + "</th><th>" + u8"最长连续失败" + "</th><th class=\"wrap\">" +
                       u8"连接延时中位数 / 90% (ms)" + "</th><th class=\"wrap\">" + u8"接收数据延时中位数 / 90% (ms)" +
                       "</th><th class=\"wrap\">" + u8"抖动 (ms)" + "</th>" +
                       (spans ? std::string("<th>") + u8"时段" + "</th>" : std::string()) + "</tr>\n";
    for (size_t i : order) {
        const LineFigures& l = lines[i];
        const LineCounts& c = l.stats->Counts();
        const Standing& s = standings[i];
        // The figures the order weighs, for a program; what puts the line at its place, for a person.
        const std::string weighed = s.grade ? " data-availability=\"" + Decimals(s.own.AvailabilityPercent(), 2, Cut::kDown) +
                                                  "\" data-lost-seconds=\"" + std::to_string(s.own.lostSeconds) + "\""
                                            : std::string();
        const std::string title = s.rankWords.empty() ? std::string() : " title=\"" + EscapeHtml(s.rankWords) + "\"";
        rows += RowStart(l, " data-rank=\"" + (s.rank ? std::to_string(s.rank) : std::string("-")) + "\"" +
                                " data-probes=\"" + std::to_string(c.Probes()) + "\" data-skipped=\"" +
                                std::to_string(l.skipped) + "\"" +
                                (l.staleSeconds ? " data-stale-seconds=\"" + std::to_string(l.staleSeconds) + "\"" : std::string()) +
                                weighed + title) +
                Cell(s.rank ? std::to_string(s.rank) : "-") + NameCell(l) +
                (s.grade ? "<td class=\"grade\" title=\"" + EscapeHtml(s.gradeWords) + "\">" + kGradeNames[s.grade] + "</td>"
                         : Cell(kGradeNames[0], false)) +
                Cell("<b>" + Percent(s.own.probes - s.own.failed, s.own.probes, Cut::kDown) + "</b>") +
                Cell(s.own.lostSeconds == 0 ? "-" : DurationInWords(s.own.lostSeconds)) +
                "<td class=\"wrap\">" + LongestInWords(s.own, period) + "</td>" +
                Cell(MsOrDash(l.stats->Connect().Percentile(0.5)) + " / " + MsOrDash(l.stats->Connect().Percentile(0.9))) +
                Cell(MsOrDash(l.stats->Receive().Percentile(0.5)) + " / " + MsOrDash(l.stats->Receive().Percentile(0.9))) +
                Cell(c.Jitter() ? std::to_string(*c.Jitter()) : "-") +
                (spans ? "<td class=\"wrap\">" + Stamp(c.Oldest()) + " &ndash; " + Stamp(c.Newest()) + "</td>" : std::string()) +
                "</tr>\n";
    }
    return Table("order", rows);
}

// How much of the period each line was probed: its time from probe to probe, but for its gaps without
// probes; the lines probed throughout said together.
std::string CoveredInWords(const Lines& lines, const Period& period)
{
    const int64_t whole = period.newest - period.oldest;
    const std::string all = Percent(1, 1, Cut::kDown);
    std::string said;
    size_t throughout = 0;
    for (const LineFigures& l : lines) {
        const LogStats& s = *l.stats;
        if (whole <= 0 || s.Counts().Probes() == 0)
            continue;
        const std::string share = Percent(std::min(whole, s.Counts().ProbedSeconds() - s.Gaps().Seconds()), whole, Cut::kDown);
        if (share == all)
            ++throughout;
        else
            said += (said.empty() ? "" : u8"、") + EscapeHtml(l.name) + " " + share;
    }
    if (said.empty())
        return throughout ? u8"每条线路都探测了整个时段。" : "";
    return u8"探测到的时间占整个时段：" + said + (throughout ? u8"，其余线路 " + all : std::string()) + u8"。";
}

// What the page is of, in one line: its period, its whole days, its lines and how often they were probed.
std::string Headline(const Lines& lines)
{
    const Period period = PeriodOf(lines);
    if (!period.any)
        return "";
    size_t wholeDays = 0;
    std::vector<double> intervals;
    for (const LineFigures& l : lines)
        if (l.stats->Counts().Probes()) {
            wholeDays = std::max(wholeDays, WholeDays(*l.stats).size());
            intervals.push_back(ProbeInterval(*l.stats));
        }
    std::sort(intervals.begin(), intervals.end());
    const double interval = intervals[intervals.size() / 2];
    // A period shorter than a whole day is said by its length.
    return "<p id=\"headline\">" + Stamp(period.oldest) + " &ndash; " + Stamp(period.newest) + u8"：" +
           (wholeDays ? std::to_string(wholeDays) + u8" 个整天，" : DurationInWords(period.newest - period.oldest) + u8"，") + std::to_string(lines.size()) + u8" 条线路，约每 " +
           Decimals(interval, interval < 10 ? 1 : 0, Cut::kDown) + u8" 秒探测一次。" + CoveredInWords(lines, period) + "</p>\n";
}

// Every probe's count, as the log has it; where all lines failed together, each line's failures of that
// time are said below, as its own figures leave them out.
std::string FailureTable(const Lines& lines, const std::vector<size_t>& order, const std::vector<TogetherFinding>& together)
{
    std::string rows = HeaderRow({u8"线路", u8"探测次数", u8"跳过的行 (skipped)", u8"连接失败", "%", u8"发送数据失败", "%",
                                  u8"接收数据失败", "%"});
    for (size_t i : order) {
        const LineCounts& c = lines[i].stats->Counts();
        rows += RowStart(lines[i]) + NameCell(lines[i]) + Cell(Grouped(c.Probes())) + Cell(Grouped(lines[i].skipped));
        for (const auto kind : {ResultFields::kConnectFailed, ResultFields::kSendFailed, ResultFields::kReceiveFailed})
            rows += Cell(Grouped(c.Failures(kind))) + Cell(Percent(c.Failures(kind), c.Probes(), Cut::kUp));
        rows += "</tr>\n";
    }
    if (together.empty())
        return Table("failures", rows);
    std::string shared;
    for (size_t i : order)
        if (lines[i].stats->Counts().Probes())
            shared += (shared.empty() ? "" : u8"，") + EscapeHtml(lines[i].name) + " " +
                      Grouped(SharedProbes(*lines[i].stats, together, INT64_MIN, INT64_MAX)) + u8" 次";
    return Table("failures", rows) + "<p class=\"note\" id=\"failures-shared\">" + u8"上表的失败包括所有线路同时失败时的探测：" + shared +
           u8"；它们不计入各线路的可用率。</p>\n";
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
        rows += RowStart(lines[i]) + NameCell(lines[i]);
        for (const MsCounter* c : {&lines[i].stats->Connect(), &lines[i].stats->Receive()})
            for (const auto& f : figures)
                rows += Cell(f.fraction < 0 ? Grouped(c->Count()) : MsOrDash(f.fraction == 0 ? c->Largest() : c->Percentile(f.fraction)));
        rows += "</tr>\n";
    }
    return Table("times", rows);
}

std::string HourOfDayTable(const Lines& lines, const std::vector<size_t>& order)
{
    std::string rows = HeaderRow({u8"线路", u8"时", u8"探测", u8"失败率", u8"连接延时中位数", u8"接收数据延时中位数"});
    for (size_t i : order)
        for (int h = 0; h < kDayHours; ++h) {
            const HourRow& row = lines[i].stats->Hours().Hour(h);
            if (row.probes > 0)
                rows += RowStart(lines[i]) + NameCell(lines[i]) + Cell(std::to_string(h)) + Cell(Grouped(row.probes)) +
                        Cell(Percent(row.failures, row.probes, Cut::kUp)) + Cell(MsOrDash(row.connect.Percentile(0.5))) +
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

// Appends the charts' data: the lines in their order, each with its colour, its buckets at each of its
// levels, finest first, its clock hours and its outages; the stretches all lines shared, the rules the
// marks are drawn by and the newest probe; into the page itself, which it is most of.
void AppendChartData(TextWriter& out, const Lines& lines, const std::vector<size_t>& order,
                     const std::vector<TogetherFinding>& together)
{
    out.Append("{\"lines\":[");
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t i = order[n];
        out.Append((n ? ",\n{" : "\n{") + std::string("\"name\":") + JsonString(lines[i].name) + ",\"colour\":\"" +
                   lines[i].colour + "\"" +
                   (lines[i].staleSeconds ? ",\"stale\":" + std::to_string(lines[i].staleSeconds) : std::string()) + ",\"levels\":[");
        const std::vector<const BucketSeries*> levels = lines[i].stats->ChartLevels();
        for (size_t l = 0; l < levels.size(); ++l) {
            out.Append(l ? ",\n" : "\n");
            AppendLevel(out, *levels[l]);
        }
        // The clock hours, for the picture of when.
        out.Append("],\n\"hourly\":");
        AppendLevel(out, lines[i].stats->Hourly());
        out.Append(",\n\"outages\":[");
        // Its own outages, cut where all lines failed and where it went without probes; those wholly
        // within a stretch all lines shared, marked so.
        std::vector<std::pair<Outage, bool>> outages;
        for (const Outage& o : OwnOutages(*lines[i].stats, together))
            if (o.Seconds() >= lines[i].stats->Outages().ListedSeconds())
                outages.emplace_back(o, false);
        for (const Outage& o : lines[i].stats->Outages().Listed())
            if (Shared(o, together))
                outages.emplace_back(o, true);
        std::stable_sort(outages.begin(), outages.end(), [](const auto& a, const auto& b) { return Longer(a.first, b.first); });
        for (size_t k = 0; k < outages.size(); ++k) {
            const Outage& o = outages[k].first;
            out.Append((k ? ",[" : "[") + std::to_string(o.from) + "," + std::to_string(o.Seconds()) + "," +
                       std::to_string(o.probes) + "," + std::to_string(o.steps) + "," + (outages[k].second ? "1" : "0") + "]");
        }
        out.Append("]}");
    }
    out.Append("],\n\"together\":[");
    for (size_t k = 0; k < together.size(); ++k)
        out.Append((k ? ",[" : "[") + std::to_string(together[k].from) + "," + std::to_string(together[k].seconds) + "]");
    char rules[96];
    snprintf(rules, sizeof(rules), "],\n\"rules\":{\"outageSeconds\":%lld,\"lossPercent\":%g}",
             static_cast<long long>(kOutageSeconds), kLossPercent);
    out.Append(rules);
    if (const Period period = PeriodOf(lines); period.any)
        out.Append(",\"newest\":" + std::to_string(period.newest));
    out.Append('}');
}

} // namespace

void HtmlReport(const Lines& lines, const std::vector<Finding>& findings, TextWriter& out)
{
    std::vector<std::string> names;
    for (const LineFigures& line : lines)
        names.push_back(line.name);
    const std::vector<Standing> standings = StandingsOf(lines.size(), findings, names);
    const std::vector<size_t> order = InOrder(standings);
    std::vector<TogetherFinding> together;
    for (const Finding& f : findings)
        if (const auto* t = std::get_if<TogetherFinding>(&f))
            together.push_back(*t);
    // The newest probe, on the logs' own clock, for a program (a watch) to read.
    const Period period = PeriodOf(lines);
    out.Append(std::string("<!DOCTYPE html>\n<html lang=\"zh-CN\"") +
               (period.any ? " data-newest=\"" + IsoStamp(period.newest) + "\"" : std::string()) +
               "><head><meta charset=\"utf-8\">\n<title>" +
               u8"Quorvex 线路报告" + "</title>\n<style>\n" + page_assets::kPageCss + page_assets::kUplotCss +
               "</style></head><body>\n<h1>" + u8"Quorvex 线路报告" + "</h1>\n");
    // The first screen answers which line is good and when they failed: the order, then the findings
    // that say so of all the lines, then each day.
    out.Append(Headline(lines));
    out.Append(OrderTable(lines, standings, order));
    out.Append(SharedTimeNote(together));
    out.Append(FindingsSection(findings, names, order, DaysTable(lines, order, together)));
    out.Append(std::string("<h2>") + u8"连接延时与接收数据延时" + "</h2>\n<p>" +
               u8"每条线路一种颜色。线：每个时段的中位数；浅色带：中位数到 90%（同时最多两条线路：指向或点选图例中的线路）；"
               u8"失败图中每条线路一行：中断（连续失败至少 " + DurationInWords(kOutageSeconds) + u8"）在它自己的时段上占满一行，不论放大多少；"
               u8"其余有失败的时段一根矮柱，正好占它的时段，柱高随失败所占比例，最多半行。在任一张图上拖动可一起放大，双击或按“整个时段”回到全部；"
               u8"点图例可隐藏或显示一条线路。经过本机的代理程序时，连接延时只是到本机代理程序的一跳（一两毫秒），接收数据延时才走过整条线路。" +
               "</p>\n<p><span id=\"span\"></span> <button id=\"whole\" type=\"button\">" + u8"整个时段" +
               "</button></p>\n<div id=\"legend\"></div>\n<div id=\"charts\"></div>\n<p class=\"note\" id=\"failure-key\">" +
               u8"失败图：<span class=\"key outage\"></span>中断 <span class=\"key loss\"></span>零星失败 "
               u8"<span class=\"key shared\"></span>所有线路同时失败（灰色底，贯穿所有行）</p>\n");
    out.Append(std::string("<section id=\"when\">\n<h2>") + u8"什么时候" + "</h2>\n<p>" +
               u8"每条线路一张图：每行一天，每格一个小时，颜色是这个小时的接收数据延时中位数（所有线路同一标尺），"
               u8"颜色和标记的意思见下面的说明。指向一格看它的数字，点一格把上面的图放大到那个小时。" +
               "</p>\n<div id=\"grids\"></div>\n</section>\n");
    out.Append(OutageTable(lines, order, together));
    out.Append(std::string("<h2>") + u8"失败" + "</h2>\n" + FailureTable(lines, order, together));
    out.Append(std::string("<h2>") + u8"延时 (ms)" + "</h2>\n" + TimesTable(lines, order));
    out.Append(std::string("<h2>") + u8"按小时" + "</h2>\n" + HourOfDayTable(lines, order));
    out.Append("<script type=\"application/json\" id=\"report-data\">");
    // The data is most of the page.
    AppendChartData(out, lines, order, together);
    for (const char* piece : {"</script>\n<script>\n", page_assets::kUplotJs, "\n</script>\n<script>\n",
                              page_assets::kChartJs, "\n</script>\n<!--\n", page_assets::kUplotLicence,
                              "\n-->\n</body></html>\n"})
        out.Append(piece);
}
