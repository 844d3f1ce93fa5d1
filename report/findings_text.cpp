// Figures are written as the tables write them; stamps as the log writes them.
#include "report/findings_text.h"

#include <cmath>
#include <cstdio>

#include "report/encoding.h"
#include "report/page_text.h"

namespace {

// Turns each finding into a sentence and its rule, then lists them as HTML. TextOf picks the
// wording by kind and returns plain text; FindingsSection calls it for each finding, escapes the
// result and adds attributes taken from the same fields. Lines are looked up by index, so names
// must cover every f.line and, for comparisons, f.other. The tables here are indexed as well:
// grades run from 1, the worst, to 5, the best, with an empty entry for 0.
const char* const kGrades[] = {"", u8"很差", u8"差", u8"中", u8"良", u8"优"};
const char* const kGradeFigures[] = {u8"可用率", u8"接收数据延时中位数", u8"抖动"};
// Indexed by a finding's kind, so the order must follow the values of Finding's kinds, and a new
// kind needs its entry here.
const char* const kKinds[] = {"grade", "better", "alike", "slow-hours", "worst-outage", "trend", "too-little"};

// The thresholds are written out in words, not read from constants: a change to the comparison
// must be made here too.
const char kCompareRule[] = u8"比较：只比较两条线路同一时间的表现（两条线路都有至少 8 个整天时按天，否则按两条线路都有探测的"
                            u8"小时），符号检验 p < 0.01，且接收数据延时中位数至少相差 10 % 和 5 ms，或失败率相差一半以上且至少 "
                            u8"0.1 个百分点；两项结论相反时算相近。";

std::string Fixed(double value, int decimals)
{
    char text[32];
    snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

std::string N(int64_t value)
{
    return std::to_string(value);
}

std::string Stamp(int64_t seconds)
{
    // The formatted stamp goes through Utf8Of so that it can be joined to the UTF-8 literals
    // around it.
    return Utf8Of(FormatDateTime(DateTimeOfSeconds(seconds)));
}

// A scale's bounds as "99.9 / 99.5 / 99 / 97".
template <typename T, size_t Count>
std::string Scale(const T (&bounds)[Count])
{
    std::string text;
    for (size_t i = 0; i < Count; ++i) {
        char bound[32];
        // %g drops needless zeros, so 99.0 reads 99 while 99.9 stays as it is.
        snprintf(bound, sizeof(bound), "%g", static_cast<double>(bounds[i]));
        text += (i ? " / " : "") + std::string(bound);
    }
    return text;
}

// "7 天中 7 天" or "150 个小时中 120 个".
std::string UnitsWon(const Finding& f)
{
    // The unit compared is a whole day or an hour that both lines probed; units and wins count the
    // same kind.
    return f.byDays ? N(f.units) + u8" 天中 " + N(f.wins) + u8" 天" : N(f.units) + u8" 个两条线路都有探测的小时中 " + N(f.wins) + u8" 个";
}

} // namespace

FindingText TextOf(const Finding& f, const std::vector<std::string>& names)
{
    const std::string& line = names[f.line];
    switch (f.kind) {
    case Finding::kGrade:
        // At grade 5 all three figures are at their best, so no single one decided and decidedBy
        // is not read.
        return {line + u8"：" + kGrades[f.grade] + u8"。可用率 " + Fixed(f.availability, 2) + u8" %，接收数据延时中位数 " +
                    N(f.median) + u8" ms，抖动 " + N(f.jitter) + u8" ms；" +
                    (f.grade == 5 ? std::string(u8"三项都在最好的一档。") : u8"决定评级的是" + std::string(kGradeFigures[f.decidedBy]) + u8"。"),
                u8"评级：三项各按下面的标尺评级，线路取最弱的一项；抖动是相邻两次接收数据延时之差的平均。"};
    case Finding::kBetter: {
        // Latency leads when it counted towards the verdict; otherwise the sentence rests on
        // failures alone.
        std::string why = f.onLatency ? UnitsWon(f) + u8"接收数据延时中位数更低（" + N(f.medianOf) + u8" ms 对 " +
                                            N(f.medianOfOther) + u8" ms）"
                                      : UnitsWon(f) + u8"失败更少";
        // The failure shares are also given when latency alone decided, provided they too favour
        // the better line. After a latency clause the words for fewer failures are still needed;
        // otherwise they stand already and only the bracket opens.
        if (f.onFailures || f.failedOf < f.failedOfOther)
            why += (f.onLatency ? u8"，失败更少（" : u8"（") + Fixed(f.failedOf, 2) + u8" % 对 " + Fixed(f.failedOfOther, 2) + u8" %）";
        return {line + u8" 比 " + names[f.other] + u8" 好：" + why + u8"。", kCompareRule};
    }
    case Finding::kAlike:
        return {line + u8" 与 " + names[f.other] + u8" 相近：没有哪一条明显更好。", kCompareRule};
    case Finding::kSlowHours:
        return {line + u8" 每天 " + N(f.fromHour) + u8"时–" + N(f.toHour) + u8"时 变慢：接收数据延时中位数 " + N(f.spanMedian) +
                    u8" ms（其余时间 " + N(f.restMedian) + u8" ms），失败 " + Fixed(f.spanFailed, 1) + u8" %（其余 " +
                    Fixed(f.restFailed, 1) + u8" %）；" + N(f.days) + u8" 天中 " + N(f.slowDays) + u8" 天如此。",
                u8"变慢的小时：在覆盖它的整天里（至少 3 天）有 70 % 以上的天，这个小时的接收数据延时中位数至少是当天的 1.3 倍"
                u8"且高出 10 ms，或失败率至少是当天的 3 倍且不低于 1 %；相邻的变慢小时合为一段。"};
    case Finding::kWorstOutage:
        return {u8"最长的一次中断：" + line + u8"，" + Stamp(f.outage.from) + u8"起，" + DurationInWords(f.outage.Seconds()) +
                    u8"（" + N(f.outage.probes) + u8" 次探测失败）。",
                u8"中断：从第一次失败到再次成功的那次探测，所有线路中最长的一次。"};
    case Finding::kTrend: {
        // Latency that rises is a line getting worse. The words carry the sign, so the figure is
        // written without it: -2.6 reads as a decrease of about 3 ms.
        const bool worse = f.msPerDay > 0;
        return {line + (worse ? u8" 在变差：接收数据延时中位数每天约增加 " : u8" 在变好：接收数据延时中位数每天约减少 ") +
                    N(std::lround(std::fabs(f.msPerDay))) + u8" ms（从 " + N(f.fromMs) + u8" ms 到 " + N(f.toMs) + u8" ms）。",
                u8"趋势：至少 7 个整天；每天的接收数据延时中位数取 Theil–Sen 斜率（两两之间斜率的中位数），Mann–Kendall 检验 "
                u8"p < 0.01，且整个时段变化至少 20 %。"};
    }
    case Finding::kTooLittle:
        // Under 3 whole days neither a daily pattern nor a trend can be judged, and the length of
        // the data is given; from 3 on only the trend is out of reach, and the days are counted.
        return {f.days < 3 ? line + u8" 只有 " + DurationInWords(f.seconds) + u8" 的数据：不足以判断每天的规律和趋势。"
                           : line + u8" 只有 " + N(f.days) + u8" 个整天的数据：不足以判断趋势。",
                u8"每天的规律需要至少 3 个整天，趋势至少 7 个整天；整天：一天中至少 20 个小时有探测。"};
    }
    // Reached only by a kind that no case names; both strings are then empty.
    return {};
}

std::string FindingsSection(const std::vector<Finding>& findings, const std::vector<std::string>& names)
{
    std::string html = std::string("<section id=\"findings\">\n<h2>") + u8"结论" + "</h2>\n";
    // This return closes the section itself and leaves out the scales, as there are no grades to
    // explain.
    if (findings.empty())
        return html + "<p class=\"note\">" + u8"没有探测，无从下结论。" + "</p>\n</section>\n";
    html += "<ul>\n";
    for (const Finding& f : findings) {
        const FindingText text = TextOf(f, names);
        // Names are escaped because they stand inside quoted attributes; the kinds are fixed words
        // that need no escaping.
        html += std::string("<li data-kind=\"") + kKinds[f.kind] + "\" data-line=\"" + EscapeHtml(names[f.line]) + "\"";
        if (f.kind == Finding::kGrade)
            html += " data-grade=\"" + N(f.grade) + "\"";
        if (f.kind == Finding::kBetter || f.kind == Finding::kAlike)
            html += " data-other=\"" + EscapeHtml(names[f.other]) + "\"";
        if (f.kind == Finding::kSlowHours)
            html += " data-hours=\"" + N(f.fromHour) + "-" + N(f.toHour) + "\"";
        if (f.kind == Finding::kWorstOutage)
            html += " data-seconds=\"" + N(f.outage.Seconds()) + "\"";
        // Unlike the sentence, the attribute keeps the sign and one decimal: -2.6 stays -2.6.
        if (f.kind == Finding::kTrend)
            html += std::string(" data-direction=\"") + (f.msPerDay > 0 ? "worse" : "better") + "\" data-ms-per-day=\"" +
                    Fixed(f.msPerDay, 1) + "\"";
        // The rules need escaping too: the one for comparisons holds a bare less-than sign.
        html += ">" + EscapeHtml(text.sentence) + "<br><small class=\"rule\">" + EscapeHtml(text.rule) + "</small></li>\n";
    }
    // The bounds come from the constants, so the printed scales follow a change to them. This text
    // does not pass through EscapeHtml, hence the entities written by hand.
    return html + "</ul>\n<p class=\"scales\"><small>" + u8"评级标尺（优 / 良 / 中 / 差，都达不到为很差）：可用率 ≥ " +
           Scale(kAvailabilityBounds) + u8" %；接收数据延时中位数 &lt; " + Scale(kMedianBounds) + u8" ms；抖动 &lt; " +
           Scale(kJitterBounds) + u8" ms。</small></p>\n</section>\n";
}
