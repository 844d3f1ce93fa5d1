// One row a kind: its data-kind, its attributes, its sentence and its rule.
// Every threshold a rule names comes from report/findings/rules.h, the
// figures as the tables write them, stamps as the log writes them.
#include "report/findings/finding_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "report/findings/figure_words.h"
#include "report/findings/rules.h"
#include "report/read/encoding.h"
#include "report/read/log_clock.h"

namespace {

using Names = std::vector<std::string>;

// The empty first word makes the grade itself the index, 1 to 5. A grade above 5 would read past
// the end, so a new grade needs its word here.
const char* const kGradeWords[] = {"", u8"很差", u8"差", u8"中", u8"良", u8"优"};

// Rounds to the nearest, where Decimals cuts to a side: 1.26 to one decimal is 1.3. It suits a
// figure that is not held against a bound.
std::string WithDecimals(double value, int decimals)
{
    char text[32];
    snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

std::string Whole(int64_t value)
{
    return std::to_string(value);
}

// A threshold as short as it is exact: 0.01, 1.3, 99.9, 3.
std::string Plain(double value)
{
    // %g keeps six significant digits and drops trailing zeros, so a threshold with more digits
    // than that would be shown rounded.
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

// A scale's bounds as "99.9 / 99.5 / 99 / 97".
template <typename T, size_t Count>
std::string Scale(const T (&bounds)[Count])
{
    // The bounds come as a reference to an array, so their number is deduced and a scale that
    // gains a step is written out in full.
    std::string text;
    for (size_t i = 0; i < Count; ++i)
        text += (i ? " / " : "") + Plain(static_cast<double>(bounds[i]));
    return text;
}

// How much fewer a ratio of at most r leaves: "一半" of a half, else in per cent.
std::string FewerBy(Ratio r)
{
    // The half is tested on the whole numbers, so no rounding can miss it: 1/2 and 2/4 both pass.
    // A ratio of 3/4 leaves 100 * (1 - 0.75), "25 %".
    return 2 * r.num == r.den ? std::string(u8"一半") : Plain(100 * (1 - r.Value())) + " %";
}

// "20时–23时", across midnight "23时–1时".
std::string Hours(HourSpan span)
{
    // The second figure is the clock time the span ends at, not its last hour: 20 to 23 holds the
    // hours 20, 21 and 22.
    return Whole(span.fromHour) + u8"时–" + Whole(span.toHour) + u8"时";
}

// "7 天中 7 天", "150 个两条线路都有探测的小时（约相当于 12 个独立的小时）中 120 个", or of minutes the same.
std::string UnitsWon(const ComparedUnits& units, int64_t wins)
{
    // Any width but a minute's is called hours, so a new width of unit needs a word here and in
    // LeadsBy. Days are told by byDays, whatever the width says.
    const char* unit = units.width == kMinuteSeconds ? u8"分钟" : u8"小时";
    return units.byDays ? Whole(units.count) + u8" 天中 " + Whole(wins) + u8" 天"
                        : Whole(units.count) + u8" 个两条线路都有探测的" + unit + u8"（约相当于 " +
                              Whole(std::llround(units.effective)) + u8" 个独立的" + unit + u8"）中 " + Whole(wins) + u8" 个";
}

// Keeps the order of lines. Each entry is an index into names and is not checked, so both must
// come from the same list of logs.
Names NamesOf(const std::vector<size_t>& lines, const Names& names)
{
    Names of;
    for (size_t line : lines)
        of.push_back(names[line]);
    return of;
}

// A failure share as the grade's availability beside it leaves it: cut up.
std::string FailedShare(double percent)
{
    // An availability of 99.996 is cut down to 99.99 and its failures of 0.004 are cut up to 0.01,
    // so the two still add up to 100.
    return Decimals(percent, 2, Cut::kUp) + " %";
}

// A time to come: whole days from a day on, else hours and minutes.
std::string MoreTime(int64_t seconds)
{
    // Days are rounded up, so the wait is not promised too short: 90000 s is (90000 + 86399) /
    // 86400 = 2 days. Below a day MinutesInWords drops odd seconds.
    return seconds >= kDaySeconds ? Whole((seconds + kDaySeconds - 1) / kDaySeconds) + u8" 天" : MinutesInWords(seconds);
}

// "接收数据延时可能相差到 40 ms（整天还太少）；约需再多 12 天", or that logs like these never tell.
std::string UnsettledInWords(const Unsettled& u)
{
    // Indexed by UnknownWhy, so the entries must stand in the order of its enumerators: kBrief,
    // kWanders, kFewDays. A kind added there needs its words here, or the index runs past the end.
    const char* const why[] = {u8"同时探测的时间太短", u8"延时时高时低，相邻的小时彼此相关", u8"整天还太少"};
    std::string text = u8"接收数据延时可能相差到 " + (u.withinMs ? Whole(*u.withinMs) : std::string("?")) + u8" ms（" +
                       why[static_cast<int>(u.why)] + u8"）";
    // moreSeconds means something only where the pair settles, so this case leaves before reading
    // it. Where it settles with 0 seconds to go, no time is named at all.
    if (!u.settles)
        return text + u8"；这样的日志再记下去也分不出它们";
    return u.moreSeconds > 0 ? text + u8"；约需再多 " + MoreTime(u.moreSeconds) : text;
}

// What puts the better line ahead, after "好：".
std::string WhyBetter(const BetterFinding& f)
{
    // Lost time is no matter of units won, so units, wins and the medians go unread here and need
    // not be set for this kind of lead.
    if (f.by == AheadBy::kLostTime)
        return u8"失败时长 " + DurationInWords(f.lostSeconds) + u8" 对 " + DurationInWords(f.otherLostSeconds);
    // Cut apart, so the fewer never shows as more.
    const std::string failures = Decimals(f.failedPercent, 2, Cut::kDown) + u8" % 对 " + Decimals(f.otherFailedPercent, 2, Cut::kUp) + u8" %";
    // Latency speaks first when its test held, and wins is then counted on it. Without onLatency
    // the same count is worded as units won on failures, so whoever fills the finding must count
    // wins on the figure that decided.
    std::string why = f.onLatency ? UnitsWon(f.units, f.wins) + u8"接收数据延时中位数更低（" + Whole(f.median) + u8" ms 对 " +
                                        Whole(f.otherMedian) + u8" ms）"
                                  : UnitsWon(f.units, f.wins) + u8"失败更少（" + failures + u8"）";
    // Failures that also favour the better line are added without a count, since wins belongs to
    // the latency alone.
    if (f.onLatency && f.onFailures)
        why += u8"，失败也更少（" + failures + u8"）";
    return why;
}

// Why the first line leads, short: "168 个小时中 168 个更快（45 ms 对 60 ms）".
std::string LeadsBy(const BetterFinding& f)
{
    // The same three cases as WhyBetter, but shorter: the number of independent units is left out,
    // and so are failures that held beside the latency. A new AheadBy has to be handled in
    // WhyBetter, here and in BehindBy.
    if (f.by == AheadBy::kLostTime)
        return u8"失败时长 " + DurationInWords(f.lostSeconds) + u8" 对 " + DurationInWords(f.otherLostSeconds);
    const ComparedUnits& u = f.units;
    const std::string won = u.byDays ? Whole(u.count) + u8" 天中 " + Whole(f.wins) + u8" 天"
                                     : Whole(u.count) + (u.width == kMinuteSeconds ? u8" 分钟中 " : u8" 个小时中 ") + Whole(f.wins) +
                                           (u.width == kMinuteSeconds ? u8" 分钟" : u8" 个");
    return f.onLatency ? won + u8"更快（" + Whole(f.median) + u8" ms 对 " + Whole(f.otherMedian) + u8" ms）"
                       : won + u8"失败更少（" + Decimals(f.failedPercent, 2, Cut::kDown) + u8" % 对 " +
                             Decimals(f.otherFailedPercent, 2, Cut::kUp) + u8" %）";
}

// The one figure that puts the worse line behind: "接收数据延时中位数 78 ms（线路A 60 ms）".
std::string BehindBy(const BetterFinding& f, const std::vector<std::string>& names)
{
    // Told from the worse line's side, so the "other" figures come first and the better line's
    // follow in brackets with its name. The worse line is not named; the caller has done that.
    const std::string& other = names[f.better];
    if (f.by == AheadBy::kLostTime)
        return u8"失败时长 " + DurationInWords(f.otherLostSeconds) + u8"（" + other + " " + DurationInWords(f.lostSeconds) + u8"）";
    // Where both tests held, the latency alone is given, as one figure is enough for a place in
    // the order.
    if (f.onLatency)
        return u8"接收数据延时中位数 " + Whole(f.otherMedian) + u8" ms（" + other + " " + Whole(f.median) + u8" ms）";
    return u8"失败 " + Decimals(f.otherFailedPercent, 2, Cut::kUp) + u8" %（" + other + " " + Decimals(f.failedPercent, 2, Cut::kDown) + u8" %）";
}

// "线路A 快 70 ms，但失败 2.50 %，线路B 0.10 %".
std::string TradedInWords(const TradeoffFinding& f, const std::vector<std::string>& names)
{
    // other is the faster line, so its median is the lower and the difference is positive: 130 ms
    // against 60 ms reads 快 70 ms.
    const std::string fast = names[f.other] + u8" 快 " + Whole(f.median - f.otherMedian) + " ms";
    if (f.byLostTime)
        return fast + u8"，但失败时长 " + DurationInWords(f.otherLostSeconds) + u8"，" + names[f.line] + " " + DurationInWords(f.lostSeconds);
    // The faster line's failures are cut up and the steadier line's down, so rounding cannot make
    // the steadier one look the worse: 0.128 against 0.122 reads 0.13 against 0.12.
    return fast + u8"，但失败 " + FailedShare(f.otherFailedPercent) + u8"，" + names[f.line] + " " +
           Decimals(f.failedPercent, 2, Cut::kDown) + " %";
}

// "线路J 12月3日2时起断线 6小时0分", or "线路J 失败 3.50 %": what lowers a line's grade.
std::string Differs(const GradeMover& m, const Names& names)
{
    // The outage is read only where byOutage is set; otherwise the failure share carries the
    // reason and the outage may be left empty.
    return m.byOutage ? names[m.line] + " " + HourInWords(m.outage.from) + u8"起断线 " + DurationInWords(m.outage.Seconds())
                      : names[m.line] + u8" 失败 " + Decimals(m.failedPercent, 2, Cut::kUp) + " %";
}

// "，但 线路J 12月3日2时起断线 6小时0分" of those that differ, nothing of none.
std::string ButFor(const std::vector<GradeMover>& differs, const Names& names)
{
    // The first mover opens with "，但" and later ones follow a "、". With none the text stays empty,
    // so callers append it without asking.
    std::string text;
    for (const GradeMover& m : differs)
        text += (text.empty() ? u8"，但 " : u8"、") + Differs(m, names);
    return text;
}

// "：接收数据延时相差不超过 6 ms", nothing where the data bounds nothing.
std::string Within(std::optional<int32_t> ms)
{
    return ms ? u8"：接收数据延时相差不超过 " + Whole(*ms) + " ms" : std::string();
}

// Explains both the alike and the undecided, since one upper limit on the difference parts them.
// The confidence is derived from the significance: a level of 0.05 would read 95 %. Thresholds
// follow their constants, but the method is plain text, so a change to the test itself has to be
// written in here by hand.
std::string AlikeRule()
{
    return u8"相差不超过 / 可能相差到：同一时间两条线路接收数据延时中位数之差的平均值的 " + Plain(100 * (1 - kSignificance)) +
           u8" % 置信区间离 0 最远的一端（相邻的单位按自相关折算成独立的单位数），向上取整到毫秒。"
           u8"相近：名次相同，这个上限不超过较低的中位数的 " + Whole(kAlikePercent) + u8" % 和 " + Whole(kAlikeMs) +
           u8" ms 中较大的一个，且失败率的差别不到值得注意的程度；否则还分不出，并按这一对自身的离散和检验所需的独立单位数估计还需要多久才能分出（至多 " +
           Whole(kSettleDays) + u8" 天，更久就是这样的日志分不出它们；平均差已超出相近、而差的中位数不到值得注意的差别的 " +
           Plain(100 * kNeverMattersRatio.Value()) + u8" % 时也是这样）。"
           u8"各有长短：一条明显更快，另一条失败明显更少或自己的失败时长少得多。"
           u8"名次相同的两条线路评级不同、且较低的评级由可用率决定时，写出它最长的一次中断（没有这次中断评级就会更高时），否则写出它的失败率。";
}

// Shared by the rows for the order, better, tradeoff, alike and unknown findings, so an edit shows
// under all five. It has to read well both alone and with PlaceRule straight after it.
std::string CompareRule()
{
    return u8"比较：只比较两条线路同一时间的表现（两条线路都有的整天多到全都同向时检验就能成立时按天，"
           u8"否则按两条线路都有探测的小时；相邻的小时彼此相关，按它们的自相关折算成独立的小时数，"
           u8"按天时相邻的天按天内各小时的自相关折算成独立的天数），"
           u8"符号检验，所有线路对的检验一起按 Holm 法校正到 p < " + Plain(kSignificance) +
           u8"；且同一时间的接收数据延时中位数之差的中位数至少是 " + Whole(kLatencyMattersPercent) + u8" % 和 " +
           Whole(kLatencyMattersMs) + u8" ms，或同一时间的失败率相差" + FewerBy(kFailuresMatterRatio) + u8"以上且至少 " +
           Plain(kFailuresMatterPoints) + u8" 个百分点；两项结论相反时谁也不在前。两条线路都有探测的小时少到全都同向时检验也不能成立时，"
           u8"按分钟比较（每分钟每条线路至少 " + Whole(kAnsweredPerMinute) +
           u8" 次有回应的探测，相邻的分钟同样按自相关折算），结论只对这段时间成立。";
}

// Leans on the tests CompareRule describes, so it is placed after it wherever it is used.
std::string PlaceRule()
{
    return u8"排名：评级较好的线路从不排在评级较差的后面，只有评级的差别在偶然范围内（决定较差评级的那一项检验不成立）时名次可以相同；"
           u8"自己的失败时长至少是另一条的 " + Plain(kLostTimeRatio.Value()) + u8" 倍且多出 " + MinutesInWords(kLostTimeMoreSeconds) +
           u8"的线路排在它后面；在此之外按检验：排在前面的线路至少比下一名中的一条明显更好，没有什么能分开的线路名次相同。";
}

// Declared but left undefined, so WordsOf cannot be instantiated for a kind without a row. A row
// gives kKind, Attributes, Sentence and Rule; Line is added where the finding is about one line.
template <typename Kind>
struct Row; // each kind's row is below: a kind without one does not build

template <>
struct Row<GradeFinding> {
    static constexpr char kKind[] = "grade";
    static size_t Line(const GradeFinding& f) { return f.line; }
    static void Attributes(const GradeFinding& f, const Names&, FindingWords& w)
    {
        w.attributes.emplace_back("data-grade", Whole(f.grade));
    }
    static std::string Sentence(const GradeFinding& f, const Names& names)
    {
        // Indexed by GradeFigure, so the words must keep the order availability, median, jitter.
        const char* const decidedBy[] = {u8"可用率", u8"接收数据延时中位数", u8"抖动"};
        // With no probe answered, median and jitter hold no measurement, and printing them would
        // pass off a made-up figure as a receive time.
        const std::string times = f.answered ? u8"，接收数据延时中位数 " + Whole(f.median) + u8" ms，抖动 " + Whole(f.jitter) + u8" ms；"
                                             : std::string(u8"，没有一次探测收到回应；");
        // Availability is cut down, so a line that missed a bound is not shown as meeting it:
        // 99.899 reads 99.89, where rounding would give 99.90. At grade 5 no figure held the line
        // back, so decidedBy is not read.
        return names[f.line] + u8"：" + kGradeWords[f.grade] + u8"。可用率 " + Decimals(f.availabilityPercent, 2, Cut::kDown) + u8" %" + times +
               (f.grade == 5 ? std::string(u8"三项都在最好的一档。")
                             : u8"决定评级的是" + std::string(decidedBy[static_cast<int>(f.decidedBy)]) + u8"。");
    }
    static std::string Rule() { return u8"评级：三项各按下面的标尺评级，线路取最弱的一项；抖动是相邻两次接收数据延时之差的平均。"; }
};

template <>
struct Row<OrderFinding> {
    static constexpr char kKind[] = "order";
    // The order is filed under its leading line, which needs at least one tier with a line in it.
    // An order without tiers must not be made into a finding.
    static size_t Line(const OrderFinding& f) { return f.tiers.front().front(); }
    static void Attributes(const OrderFinding& f, const Names&, FindingWords& w)
    {
        w.attributes.emplace_back("data-thin", f.thin ? "true" : "false");
        // The bound is given for a thin order alone, as unsettled is not filled with meaning
        // otherwise. It is left off, not set to 0, where the data bounds nothing.
        if (f.thin && f.unsettled.withinMs)
            w.attributes.emplace_back("data-within-ms", Whole(*f.unsettled.withinMs));
    }
    static std::string Sentence(const OrderFinding& f, const Names& names)
    {
        std::string text = u8"排名" + (f.trialSeconds > 0 ? u8"（只凭同时探测的 " + MinutesInWords(f.trialSeconds) + u8"）" : std::string()) + u8"：";
        // A thin order with a single tier has ranked nothing, so the list of tiers is replaced by
        // the reason. With several tiers the ranking is still worth saying, and the reason follows
        // for the lines left undecided.
        if (f.thin && f.tiers.size() == 1)
            text += u8"还排不出先后，" + UnsettledInWords(f.unsettled);
        else
            text += Tiers(f.tiers, f.tierWords, f.differs, names) +
                    (f.thin ? u8"；还分不出的线路" + UnsettledInWords(f.unsettled) : std::string());
        // 0 stands for no change of level. The order since the change is passed without words or
        // movers, so a shared place in it gets the default word of Tiers.
        if (f.since != 0)
            text += u8"；" + DayInWords(f.since) + u8"以来：" + Tiers(f.sinceTiers, {}, {}, names);
        text += u8"。";
        // One reason at most is given for the lead: a clear one if there is one, else the
        // tradeoff. With a single tier neither need be set and the text ends at the ranking.
        if (f.lead)
            text += names[f.lead->better] + u8" 领先 " + names[f.lead->worse] + u8"：" + LeadsBy(*f.lead) + u8"。";
        else if (f.leadTradeoff)
            text += names[f.leadTradeoff->line] + u8" 领先 " + names[f.leadTradeoff->other] + u8"：" + TradedInWords(*f.leadTradeoff, names) + u8"。";
        return text;
    }
    // "1 线路A、线路B（相近）；2 线路C".
    static std::string Tiers(const std::vector<std::vector<size_t>>& tiers, const std::vector<TierWord>& words,
                             const std::vector<GradeMover>& differs, const Names& names)
    {
        // Indexed by TierWord, so the order must stay alike, unknown, tradeoff.
        const char* const said[] = {u8"相近", u8"还分不出", u8"各有长短"};
        std::string text;
        for (size_t t = 0; t < tiers.size(); ++t) {
            text += (t ? u8"；" : "") + Whole(static_cast<int64_t>(t) + 1) + " ";
            for (size_t i = 0; i < tiers[t].size(); ++i)
                text += (i ? u8"、" : "") + names[tiers[t][i]];
            // A line alone in its place has nothing to be compared with, so it gets no bracket,
            // and a mover naming it is not shown.
            if (tiers[t].size() > 1) {
                // differs covers the whole order, so each tier picks out the movers among its own
                // lines. Passing them all on would name lines of other places in this bracket.
                std::vector<GradeMover> inTier;
                for (const GradeMover& m : differs)
                    if (std::count(tiers[t].begin(), tiers[t].end(), m.line))
                        inTier.push_back(m);
                // A tier beyond the end of words counts as undecided, which claims the least. That
                // is what lets the order since a change be passed with an empty list.
                text += u8"（" + std::string(said[static_cast<int>(t < words.size() ? words[t] : TierWord::kUnknown)]) +
                        ButFor(inTier, names) + u8"）";
            }
        }
        return text;
    }
    static std::string Rule()
    {
        // The three shared rules come in the order they build on each other: how lines are
        // compared, how that makes places, and what a shared place means. The last sentence
        // belongs to the order alone.
        return CompareRule() + PlaceRule() + AlikeRule() + u8"有线路的水平发生变化时，另按最后一次变化以来的时间比较，也不再估计还需要多久。";
    }
};

template <>
struct Row<RankFinding> {
    static constexpr char kKind[] = "rank";
    static size_t Line(const RankFinding& f) { return f.line; }
    static void Attributes(const RankFinding& f, const Names&, FindingWords& w)
    {
        w.attributes.emplace_back("data-rank", Whole(f.rank));
    }
    static std::string Sentence(const RankFinding& f, const Names& names)
    {
        std::string text = names[f.line] + u8"：第 " + Whole(f.rank) + u8" 名";
        // BehindBy names only the better line, so why must be a finding whose worse line is this
        // one. The first place carries no why and gets just its number.
        if (f.why)
            text += u8"：" + BehindBy(*f.why, names);
        if (!f.level.empty())
            text += u8"；与评级更好的 " + NamesInWords(NamesOf(f.level, names)) + u8" 名次相同：差别在偶然范围内";
        return text + u8"。";
    }
    static std::string Rule() { return u8"名次：见上面的排名和它的规则。"; }
};

template <>
struct Row<BetterFinding> {
    static constexpr char kKind[] = "better";
    static size_t Line(const BetterFinding& f) { return f.better; }
    static void Attributes(const BetterFinding& f, const Names& names, FindingWords& w)
    {
        // data-line holds the better line, from Line, and data-other the worse. Which is which
        // carries the verdict, so the two must not be swapped.
        w.attributes.emplace_back("data-other", names[f.worse]);
    }
    static std::string Sentence(const BetterFinding& f, const Names& names)
    {
        return names[f.better] + u8" 比 " + names[f.worse] + u8" 好：" + WhyBetter(f) + u8"。";
    }
    static std::string Rule() { return CompareRule() + PlaceRule(); }
};

template <>
struct Row<TradeoffFinding> {
    static constexpr char kKind[] = "tradeoff";
    static size_t Line(const TradeoffFinding& f) { return f.line; }
    static void Attributes(const TradeoffFinding& f, const Names& names, FindingWords& w)
    {
        w.attributes.emplace_back("data-other", names[f.other]);
    }
    static std::string Sentence(const TradeoffFinding& f, const Names& names)
    {
        // The steadier line is named first, but TradedInWords opens with the speed of the other,
        // so each line is given its own strong side.
        return names[f.line] + u8" 与 " + names[f.other] + u8" 各有长短：" + TradedInWords(f, names) + u8"。";
    }
    static std::string Rule() { return CompareRule() + PlaceRule() + AlikeRule(); }
};

template <>
struct Row<AlikeFinding> {
    static constexpr char kKind[] = "alike";
    static size_t Line(const AlikeFinding& f) { return f.line; }
    static void Attributes(const AlikeFinding& f, const Names& names, FindingWords& w)
    {
        w.attributes.emplace_back("data-other", names[f.other]);
        // Left off where there is no bound; a 0 would claim that the two medians are the same.
        if (f.withinMs)
            w.attributes.emplace_back("data-within-ms", Whole(*f.withinMs));
    }
    static std::string Sentence(const AlikeFinding& f, const Names& names)
    {
        const std::string but = ButFor(f.differs, names);
        std::string since;
        // betterSince holds one line or none. The assignment keeps just the last entry, so with
        // several the earlier ones would go unsaid.
        for (size_t better : f.betterSince)
            since = u8"；" + DayInWords(f.since) + u8"以来 " + names[better] + u8" 更好";
        // Without better hours the sentence is about the whole time, and lacking a bound it falls
        // back on saying that neither line is clearly better. With them it says "most of the time"
        // and lists each span with its faster line.
        if (f.betterHours.empty())
            return names[f.line] + u8" 与 " + names[f.other] + u8" 相近" + but +
                   (f.withinMs ? Within(f.withinMs) : std::string(u8"：没有哪一条明显更好")) + since + u8"。";
        std::string text = names[f.line] + u8" 与 " + names[f.other] + u8" 大部分时间相近" + but + Within(f.withinMs);
        for (const auto& [better, span] : f.betterHours)
            text += u8"；" + Hours(span) + " " + names[better] + u8" 更快";
        return text + since + u8"。";
    }
    static std::string Rule() { return CompareRule() + PlaceRule() + AlikeRule(); }
};

template <>
struct Row<UnknownFinding> {
    static constexpr char kKind[] = "unknown";
    static size_t Line(const UnknownFinding& f) { return f.pair.line; }
    static void Attributes(const UnknownFinding& f, const Names& names, FindingWords& w)
    {
        w.attributes.emplace_back("data-other", names[f.pair.other]);
        if (f.unsettled.withinMs)
            w.attributes.emplace_back("data-within-ms", Whole(*f.unsettled.withinMs));
        // Set under the same two conditions on which UnsettledInWords names a time, so the
        // attribute does not give a wait that those words withhold.
        if (f.unsettled.settles && f.unsettled.moreSeconds > 0)
            w.attributes.emplace_back("data-more-seconds", Whole(f.unsettled.moreSeconds));
    }
    static std::string Sentence(const UnknownFinding& f, const Names& names)
    {
        const AlikeFinding& p = f.pair;
        std::string text = names[p.line] + u8" 与 " + names[p.other] + u8" 还分不出" + ButFor(p.differs, names);
        // A grade lowered by its failures says them already.
        if (f.failuresDiffer && p.differs.empty())
            text += u8"（失败 " + FailedShare(f.failedPercent) + u8" 对 " + FailedShare(f.otherFailedPercent) + u8"）";
        // Where one line is known to be better since a change, that verdict takes the place of the
        // reason and the estimated wait.
        text += p.betterSince.empty() ? u8"：" + UnsettledInWords(f.unsettled) : std::string();
        for (const auto& [better, span] : p.betterHours)
            text += u8"；" + Hours(span) + " " + names[better] + u8" 更快";
        for (size_t better : p.betterSince)
            text += u8"；" + DayInWords(p.since) + u8"以来 " + names[better] + u8" 更好";
        return text + u8"。";
    }
    static std::string Rule() { return CompareRule() + PlaceRule() + AlikeRule(); }
};

template <>
struct Row<ApartFinding> {
    static constexpr char kKind[] = "apart";
    static size_t Line(const ApartFinding& f) { return f.line; }
    static void Attributes(const ApartFinding& f, const Names& names, FindingWords& w)
    {
        w.attributes.emplace_back("data-other", names[f.other]);
    }
    static std::string Sentence(const ApartFinding& f, const Names& names)
    {
        return names[f.line] + u8" 与 " + names[f.other] + u8" 从没有在同一时间探测：无法比较。";
    }
    static std::string Rule() { return u8"比较只用两条线路同一时间的探测。"; }
};

template <>
struct Row<BetterHoursFinding> {
    static constexpr char kKind[] = "better-hours";
    static size_t Line(const BetterHoursFinding& f) { return f.better; }
    static void Attributes(const BetterHoursFinding& f, const Names& names, FindingWords& w)
    {
        w.attributes.emplace_back("data-other", names[f.worse]);
        // Written as the two hours of the span, so one across midnight has the larger first:
        // "23-1". A reader of the attribute must not take it for a descending range.
        w.attributes.emplace_back("data-hours", Whole(f.span.fromHour) + "-" + Whole(f.span.toHour));
    }
    static std::string Sentence(const BetterHoursFinding& f, const Names& names)
    {
        return Hours(f.span) + " " + names[f.better] + u8" 比 " + names[f.worse] + u8" 快：接收数据延时中位数 " +
               Whole(f.median) + u8" ms 对 " + Whole(f.otherMedian) + u8" ms；两条线路都有的 " + Whole(f.days) +
               u8" 个整天中 " + Whole(f.heldDays) + u8" 天如此。";
    }
    static std::string Rule()
    {
        return u8"更快的小时：在两条线路都有的整天里（至少 " + Whole(kDaysForDailyPatterns) + u8" 天）有 " +
               Whole(kSlowDaysPercent) + u8" % 以上的天，这个小时一条线路的接收数据延时中位数至少是另一条的 " +
               Plain(kSlowerRatio.Value()) + u8" 倍且高出 " + Whole(kSlowerMs) +
               u8" ms，且两条线路在这个小时的差别超出当天其余时间的差别：超出的部分至少是 " + Plain(kStandOutRatio.Value()) +
               u8" 倍和 " + Whole(kStandOutMs) + u8" ms（各天的中位数），t 检验按所有小时和线路对校正到 p < " +
               Plain(kSignificance) + u8"（整毫秒的取整本身带来的离散也算在内，数值相同的几天不能单凭这一点成立）；"
               u8"相邻的小时合为一段，跨过午夜的也是一段。";
    }
};

template <>
struct Row<SlowHoursFinding> {
    static constexpr char kKind[] = "slow-hours";
    static size_t Line(const SlowHoursFinding& f) { return f.line; }
    static void Attributes(const SlowHoursFinding& f, const Names&, FindingWords& w)
    {
        w.attributes.emplace_back("data-hours", Whole(f.span.fromHour) + "-" + Whole(f.span.toHour));
    }
    static std::string Sentence(const SlowHoursFinding& f, const Names& names)
    {
        // Built first because the three sentences below share their ending. days counts the whole
        // days that cover the span, not all days of the log, and slowDays is a part of it.
        const std::string days = u8"；覆盖这段时间的 " + Whole(f.days) + u8" 个整天中 " + Whole(f.slowDays) + u8" 天如此。";
        const std::string rest = u8"（其余 " + Decimals(f.restFailedPercent, 1, Cut::kUp) + u8" %）";
        // Nothing answered: down, with no receive time made up for it.
        if (!f.answered)
            return names[f.line] + " " + Hours(f.span) + u8" 断线：失败 100 %" + rest + days;
        // The span's share is cut down and the rest's is cut up, so the contrast is not
        // overstated: 12.36 against 1.23 reads 12.3 against 1.3.
        const std::string failed = u8"失败 " + Decimals(f.spanFailedPercent, 1, Cut::kDown) + u8" %" + rest;
        // Slow only by failing: the receive medians are left out, since they are not what marked
        // these hours. The cases come in the same order as in StateOf and should stay in step with
        // it.
        if (!f.slower)
            return names[f.line] + " " + Hours(f.span) + u8" 失败增多：" + failed + days;
        return names[f.line] + " " + Hours(f.span) + u8" 变慢：接收数据延时中位数 " + Whole(f.spanMedian) +
               u8" ms（其余时间 " + Whole(f.restMedian) + u8" ms），" + failed + days;
    }
    static std::string Rule()
    {
        return u8"变慢的小时：在覆盖它的整天里（至少 " + Whole(kDaysForDailyPatterns) + u8" 天）有 " + Whole(kSlowDaysPercent) +
               u8" % 以上的天，这个小时的接收数据延时中位数至少是当天的 " + Plain(kSlowerRatio.Value()) + u8" 倍且高出 " +
               Whole(kSlowerMs) + u8" ms（且 t 检验按所有小时和线路校正到 p < " + Plain(kSignificance) +
               u8"），或全部探测的失败率至少是当天的 " + Plain(kFailingRatio.Value()) + u8" 倍且不低于 " +
               Plain(kFailingPercent) + u8" %；相邻的变慢小时合为一段，跨过午夜的也是一段；一天中这段时间有一半以上的小时变慢，算这一天如此。";
    }
};

template <>
struct Row<WorstOutageFinding> {
    static constexpr char kKind[] = "worst-outage";
    static size_t Line(const WorstOutageFinding& f) { return f.line; }
    static void Attributes(const WorstOutageFinding& f, const Names&, FindingWords& w)
    {
        // Both attributes are read from outage even for a stretch that came and went, so outage
        // must carry that stretch's start and end as well.
        w.attributes.emplace_back("data-from", IsoStamp(f.outage.from));
        w.attributes.emplace_back("data-seconds", Whole(f.outage.Seconds()));
        if (f.intermittent)
            w.attributes.emplace_back("data-intermittent", "1");
    }
    static std::string Sentence(const WorstOutageFinding& f, const Names& names)
    {
        // Two lengths appear here: the stretch itself and the time it cost. 600 s with 30 of 60
        // probes failed lasted ten minutes but counts as 600 * 30 / 60 = 300 s.
        if (f.intermittent)
            return u8"最长的一次中断：" + names[f.line] + u8"，" + Utf8Stamp(f.outage.from) + u8"起，" +
                   IntermittentInWords(*f.intermittent) + u8"，相当于断线 " + DurationInWords(f.intermittent->LostSeconds()) +
                   u8"（" + Whole(f.intermittent->failed) + u8" 次探测失败）。";
        return u8"最长的一次中断：" + names[f.line] + u8"，" + Utf8Stamp(f.outage.from) + u8"起，" +
               DurationInWords(f.outage.Seconds()) + u8"（" + Whole(f.outage.probes) + u8" 次探测失败）。";
    }
    static std::string Rule()
    {
        // The share is worked out in whole numbers, so one that is no whole per cent would be cut
        // down: 1/3 would read 33.
        return u8"中断：从第一次失败到再次成功的那次探测，所有线路同时失败的时间不算；时断时续的一段（每分钟至少 " +
               Whole(kIntermittentMinuteProbes) + u8" 次探测、其中至少 " + Whole(100 * kIntermittentShare.num / kIntermittentShare.den) +
               u8" % 失败的分钟，相隔不到 " + SpanInWords(kIntermittentJoinSeconds) + u8" 的连成一段，至少 " +
               SpanInWords(kIntermittentSeconds) + u8"，其中至少 " + Whole(kIntermittentMixedMinutes) +
               u8" 分钟有成功也有失败）按它的时长乘失败比例算。取所有线路中最长的一次；一样长时取失败次数多的，再一样时取先列出的线路。";
    }
};

template <>
struct Row<TogetherFinding> {
    // There is no Line in this row, and so WordsOf adds no data-line; giving it one would pin a
    // shared failure on a single line.
    static constexpr char kKind[] = "together";
    // Of no one line.
    static void Attributes(const TogetherFinding& f, const Names&, FindingWords& w)
    {
        w.attributes.emplace_back("data-from", IsoStamp(f.from));
        w.attributes.emplace_back("data-seconds", Whole(f.seconds));
    }
    static std::string Sentence(const TogetherFinding& f, const Names&)
    {
        // HourInWords drops the seconds, so a start at 14:20:35 reads 14时20分. The exact second
        // stays in data-from.
        return HourInWords(f.from) + u8"起 " + SpanInWords(f.seconds) +
               u8"，所有线路同时失败：这是本机网络或网站的问题，不是哪条线路的。";
    }
    static std::string Rule()
    {
        return u8"所有线路同时失败：每条有探测的线路（至少 " + Whole(kTogetherLines) + u8" 条）同时连续失败至少 " +
               DurationInWords(kOutageSeconds) + u8"，从哪一秒开始都算；没有探测的线路不算在内。这段时间不计入各线路的可用率、"
               u8"失败时长和最长连续失败，在中断表里只列一行“所有线路同时”。";
    }
};

template <>
struct Row<TrendFinding> {
    static constexpr char kKind[] = "trend";
    static size_t Line(const TrendFinding& f) { return f.line; }
    static void Attributes(const TrendFinding& f, const Names&, FindingWords& w)
    {
        // A rising receive time is the worse direction. The sentence makes the same test on the
        // sign, so the two agree; a slope of exactly 0 would be called better in both.
        w.attributes.emplace_back("data-direction", f.msPerDay > 0 ? "worse" : "better");
        w.attributes.emplace_back("data-ms-per-day", WithDecimals(f.msPerDay, 1));
    }
    static std::string Sentence(const TrendFinding& f, const Names& names)
    {
        // The direction is in the words, so the slope is given without its sign and rounded to
        // whole milliseconds: -2.4 reads as falling by 2 ms a day, while data-ms-per-day keeps
        // -2.4.
        return names[f.line] +
               (f.msPerDay > 0 ? u8" 在变差：接收数据延时中位数每天约增加 " : u8" 在变好：接收数据延时中位数每天约减少 ") +
               Whole(std::lround(std::fabs(f.msPerDay))) + u8" ms（从 " + Whole(f.fromMs) + u8" ms 到 " + Whole(f.toMs) +
               u8" ms）。";
    }
    static std::string Rule()
    {
        return u8"趋势：至少 " + Whole(kDaysForTrend) +
               u8" 个整天；每天的接收数据延时中位数取 Theil–Sen 斜率（两两之间斜率的中位数），Mann–Kendall 检验"
               u8"（相邻的天按天内各小时去掉斜率后的自相关折算成独立的天数），"
               u8"所有线路的检验一起按 Holm 法校正到 p < " + Plain(kSignificance) + u8"，且整个时段变化至少 " +
               Whole(kTrendChangePercent) + u8" %。";
    }
};

template <>
struct Row<TooLittleFinding> {
    static constexpr char kKind[] = "too-little";
    static size_t Line(const TooLittleFinding& f) { return f.line; }
    static void Attributes(const TooLittleFinding&, const Names&, FindingWords&) {}
    static std::string Sentence(const TooLittleFinding& f, const Names& names)
    {
        // Below the first bound neither daily patterns nor a trend can be judged, and the time
        // probed is given, since the whole days may be 0. From that bound on only the trend is
        // missing, and the count of days says how far off it is.
        return f.days < kDaysForDailyPatterns
                   ? names[f.line] + u8" 只有 " + DurationInWords(f.seconds) + u8" 的数据：不足以判断每天的规律和趋势。"
                   : names[f.line] + u8" 只有 " + Whole(f.days) + u8" 个整天的数据：不足以判断趋势。";
    }
    static std::string Rule()
    {
        return u8"每天的规律需要至少 " + Whole(kDaysForDailyPatterns) + u8" 个整天，趋势至少 " + Whole(kDaysForTrend) +
               u8" 个整天；整天：一天中至少 " + Whole(kWholeDayHours) + u8" 个小时有探测。";
    }
};

template <>
struct Row<ChangeFinding> {
    static constexpr char kKind[] = "change";
    static size_t Line(const ChangeFinding& f) { return f.line; }
    static void Attributes(const ChangeFinding& f, const Names&, FindingWords& w)
    {
        w.attributes.emplace_back("data-day", IsoDay(f.day));
        // Any case but a rise is called better, here and in the sentence alike, so the two levels
        // must differ for the finding to make sense.
        w.attributes.emplace_back("data-direction", f.toMs > f.fromMs ? "worse" : "better");
    }
    static std::string Sentence(const ChangeFinding& f, const Names& names)
    {
        return names[f.line] + u8" 从" + DayInWords(f.day) + (f.toMs > f.fromMs ? u8"起变慢" : u8"起变快") +
               u8"：接收数据延时中位数从 " + Whole(f.fromMs) + u8" ms 到 " + Whole(f.toMs) + u8" ms（之前 " +
               Whole(f.daysBefore) + u8" 个整天，之后 " + Whole(f.daysSince) + u8" 个整天）。";
    }
    static std::string Rule()
    {
        return u8"变化：在某一天开始时接收数据延时的水平跳到另一个并保持下去：前后各至少 " + Whole(kDaysEachSideOfChange) +
               u8" 个整天；前后各小时的接收数据延时中位数的中位数相差至少 " + Plain(kChangeRatio.Value()) + u8" 倍和 " +
               Whole(kChangeMs) + u8" ms；之前每一天都在前后两个水平的中间以内、之后每一天都在中间以外，只容许水平的漂移让一天偏离的 " +
               Plain(kChangeHeldErrors) + u8" 个标准误，之后也没有哪一天开始时又显著地跳回去；阶跃比一条直线更贴合（稳定的趋势不算）；"
               u8"这一天第一个小时比前一天最后一个小时的跳变，与这条线路其余相邻两小时之间的变化比（t 检验），且方向与阶跃一致，"
               u8"试过的每个分界点都要付出（Bonferroni），所有线路的检验一起按 Holm 法校正到 p < " + Plain(kSignificance) +
               u8"。有变化的线路不再另说趋势。";
    }
};

template <>
struct Row<ClockFinding> {
    static constexpr char kKind[] = "clock";
    static size_t Line(const ClockFinding& f) { return f.line; }
    static void Attributes(const ClockFinding&, const Names&, FindingWords&) {}
    static std::string Sentence(const ClockFinding& f, const Names& names)
    {
        // The distance from the later stamp back to the earlier one. Full hours get the short
        // form, 3600 as "1 小时"; 5400 goes through DurationInWords as 1小时30分.
        const int64_t back = f.setBack.at - f.setBack.to;
        return names[f.line] + u8" 的时钟在" + HourInWords(f.setBack.at) + u8"回拨了 " +
               (back % kHourSeconds == 0 ? Whole(back / kHourSeconds) + u8" 小时" : DurationInWords(back)) + u8"。";
    }
    static std::string Rule()
    {
        return u8"时钟回拨：日志从新到旧，时间本应越来越早；某次探测的时间比它之后记下的那次还晚至少 " +
               DurationInWords(kClockBackSeconds) + u8"，就是时钟被调回了。线路的时长按它实际探测的时间相加，回拨的那一段不算。";
    }
};

// Whether a kind's items are of one line, and say which.
template <typename R, typename = void>
struct OfALine : std::false_type {};
// Chosen when &R::Line is well formed, that is, when the row has a Line. A misspelt Line still
// builds and just leaves out data-line, so check the attribute when adding a row.
template <typename R>
struct OfALine<R, std::void_t<decltype(&R::Line)>> : std::true_type {};

} // namespace

const char kNoFindingsInWords[] = u8"没有探测，无从下结论。";

// The kind held by the variant selects its Row at compile time, and that row supplies all the
// text. names must cover every line index the finding holds, as the rows look them up unchecked.
FindingWords WordsOf(const Finding& finding, const Names& names)
{
    return std::visit(
        [&](const auto& f) {
            using R = Row<std::decay_t<decltype(f)>>;
            // The values follow the field order of FindingWords. The attributes start empty and
            // are filled next, data-line first and then the row's own.
            FindingWords w{R::kKind, {}, R::Sentence(f, names), R::Rule()};
            if constexpr (OfALine<R>::value)
                w.attributes.emplace_back("data-line", names[R::Line(f)]);
            R::Attributes(f, names, w);
            return w;
        },
        finding);
}

// Tells whether a better or tradeoff finding repeats the reason the order already gives for its
// first place. The match is on the pair and its direction; any other kind, or a list without an
// order, gives false.
bool SaidByTheOrder(const Finding& f, const std::vector<Finding>& findings)
{
    for (const Finding& o : findings)
        if (const auto* order = std::get_if<OrderFinding>(&o)) {
            // Returns at once, match or not, so the first order that has a lead settles the
            // answer.
            if (const auto* b = std::get_if<BetterFinding>(&f); b && order->lead)
                return b->better == order->lead->better && b->worse == order->lead->worse;
            if (const auto* t = std::get_if<TradeoffFinding>(&f); t && order->leadTradeoff)
                return t->line == order->leadTradeoff->line && t->other == order->leadTradeoff->other;
        }
    return false;
}

std::string GradeScalesInWords()
{
    // The bounds are written in the order they are stored, so the arrays must run from the best
    // grade down for the heading to fit. Availability meets a bound by equalling it; median and
    // jitter have to be below theirs.
    return u8"评级标尺（优 / 良 / 中 / 差，都达不到为很差）：可用率 ≥ " + Scale(kAvailabilityBounds) +
           u8" %；接收数据延时中位数 < " + Scale(kMedianBounds) + u8" ms；抖动 < " + Scale(kJitterBounds) + u8" ms。";
}

std::string NamesInWords(const Names& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? u8"、" : "") + names[i];
    return text;
}

SlowState StateOf(const SlowHoursFinding& f)
{
    // An unanswered span is down whatever slower says, so answered is asked first. Among the
    // answered, slower wins over failing, as the sentence for slow hours words it.
    return !f.answered ? SlowState::kDown : (f.slower ? SlowState::kSlower : SlowState::kFailing);
}

std::string SlowHoursOfAllInWords(const Names& lines, HourSpan span, SlowState state)
{
    // Indexed by SlowState, so the words must keep the order of its enumerators.
    const char* const words[] = {u8" 变慢。", u8" 失败增多。", u8" 断线。"};
    return NamesInWords(lines) + u8" 都在 " + Hours(span) + words[static_cast<int>(state)];
}

std::string BetterHoursOfAllInWords(const Names& better, const Names& worse, HourSpan span)
{
    // 都 goes with the side that has several lines: "A、B 都比 C 快", but "A 比 B、C 都快". With several on
    // both sides it stands once, on the better side; with one on each it is left out.
    return Hours(span) + " " + NamesInWords(better) + (better.size() > 1 ? u8" 都比 " : u8" 比 ") + NamesInWords(worse) +
           (better.size() > 1 || worse.size() == 1 ? u8" 快。" : u8" 都快。");
}

std::string IntermittentInWords(const IntermittentStretch& s)
{
    // Half of probes is added before dividing, which rounds to the nearest per cent: 2 of 3 is
    // (200 + 1) / 3 = 67. Without probes the share is 0 and nothing is divided.
    return u8"时断时续 " + SpanInWords(s.seconds) + u8"，失败 " + Whole(s.probes > 0 ? (100 * s.failed + s.probes / 2) / s.probes : 0) + " %";
}
