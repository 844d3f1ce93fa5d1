// The findings grouped by kind, each rule said once below the first kind it
// explains; first what is said of all the lines (their order, the worst
// outage, the minutes they all failed), then each line's, the lines in their
// order. Items that say the same of several lines are said once, of all of
// them ("线路甲、线路乙 都只有 3 个整天的数据…", "线路甲、线路乙 都在 20时–23时
// 变慢"), the others kept for a program to read but not shown; the lines'
// places and grades are shown by the order table, their items likewise kept, as is the step the
// order's sentence gives as the reason its first line leads. The rules of what is said of all the
// lines fold into one <details>, closed, below it.
#include "report/page/findings_section.h"

#include <algorithm>
#include <map>
#include <regex>
#include <variant>

#include "report/findings/finding_words.h"
#include "report/page/page_text.h"

namespace {

struct Item {
    const Finding* finding;
    FindingWords words;
    std::string line; // its line's name; empty of a finding of no one line
    size_t place;     // its line's place in the order
    bool hidden = false;
};

// The kinds said of all the lines, first, in this order: known by their types, whose names the words hold.
template <typename... Kinds>
struct FirstKinds {
    static constexpr size_t kCount = sizeof...(Kinds);
    // Its place among them; kCount where it is none of them.
    static size_t PlaceOf(const Finding& finding)
    {
        const bool is[] = {std::holds_alternative<Kinds>(finding)...};
        return static_cast<size_t>(std::find(std::begin(is), std::end(is), true) - std::begin(is));
    }
};
constexpr FirstKinds<OrderFinding, WorstOutageFinding, TogetherFinding> kFirstKinds;

size_t Priority(const Item& item)
{
    return kFirstKinds.PlaceOf(*item.finding);
}

// What a sentence says after its line's name and a space; empty where it does not begin so.
std::string AfterName(const Item& item)
{
    const std::string& s = item.words.sentence;
    return !item.line.empty() && s.size() > item.line.size() + 1 && s.compare(0, item.line.size(), item.line) == 0 &&
                   s[item.line.size()] == ' '
               ? s.substr(item.line.size() + 1)
               : std::string();
}

// Within one kind: items whose sentences differ only in their line's name become one sentence of all.
void JoinAlike(std::vector<Item>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string rest = AfterName(items[i]);
        if (rest.empty() || items[i].hidden)
            continue;
        std::string names = items[i].line;
        for (size_t j = i + 1; j < items.size(); ++j)
            if (!items[j].hidden && AfterName(items[j]) == rest) {
                names += u8"、" + items[j].line;
                items[j].hidden = true;
            }
        if (names != items[i].line)
            items[i].words.sentence = names + u8" 都" + rest;
    }
}

// The items of a kind of hours, by their span of hours, each span's in their order.
template <typename Kind>
std::map<std::pair<int, int>, std::vector<size_t>> BySpan(const std::vector<Item>& items)
{
    std::map<std::pair<int, int>, std::vector<size_t>> bySpan;
    for (size_t i = 0; i < items.size(); ++i)
        if (const auto* f = std::get_if<Kind>(items[i].finding))
            bySpan[{f->span.fromHour, f->span.toHour}].push_back(i);
    return bySpan;
}

// The first item of each span of hours says it of all the lines it holds for, as they stood in it
// (slow, failing or down); the others are hidden.
void JoinSlowHours(std::vector<Item>& items, const std::vector<std::string>& names)
{
    for (const auto& [span, of] : BySpan<SlowHoursFinding>(items)) {
        std::map<SlowState, std::vector<size_t>> byState;
        for (size_t i : of)
            byState[StateOf(std::get<SlowHoursFinding>(*items[i].finding))].push_back(i);
        for (const auto& [state, alike] : byState) {
            if (alike.size() < 2)
                continue;
            std::vector<std::string> lines;
            for (size_t i : alike) {
                lines.push_back(names[std::get<SlowHoursFinding>(*items[i].finding).line]);
                items[i].hidden = i != alike.front();
            }
            items[alike.front()].words.sentence = SlowHoursOfAllInWords(lines, {span.first, span.second}, state);
        }
    }
}

// Of one span of hours: where each of some lines is faster than each of others, one sentence of all
// of them; else one of each faster line and the lines it is faster than.
void JoinBetterHours(std::vector<Item>& items, const std::vector<std::string>& names)
{
    for (const auto& [span, of] : BySpan<BetterHoursFinding>(items)) {
        std::vector<size_t> better, worse; // lines, in the order of their first item
        for (size_t i : of) {
            const auto& f = std::get<BetterHoursFinding>(*items[i].finding);
            if (std::find(better.begin(), better.end(), f.better) == better.end())
                better.push_back(f.better);
            if (std::find(worse.begin(), worse.end(), f.worse) == worse.end())
                worse.push_back(f.worse);
        }
        const bool apart = std::none_of(better.begin(), better.end(),
                                        [&](size_t b) { return std::find(worse.begin(), worse.end(), b) != worse.end(); });
        // Pairs are met once each, so every one of them is there when they are as many as the two sets make.
        std::vector<std::vector<size_t>> groups;
        if (apart && of.size() == better.size() * worse.size()) {
            groups.push_back(of);
        } else {
            for (size_t b : better) {
                groups.emplace_back();
                for (size_t i : of)
                    if (std::get<BetterHoursFinding>(*items[i].finding).better == b)
                        groups.back().push_back(i);
            }
        }
        for (const std::vector<size_t>& group : groups) {
            if (group.size() < 2)
                continue;
            std::vector<std::string> faster, slower;
            for (size_t i : group) {
                const auto& f = std::get<BetterHoursFinding>(*items[i].finding);
                if (std::find(faster.begin(), faster.end(), names[f.better]) == faster.end())
                    faster.push_back(names[f.better]);
                if (std::find(slower.begin(), slower.end(), names[f.worse]) == slower.end())
                    slower.push_back(names[f.worse]);
                items[i].hidden = i != group.front();
            }
            items[group.front()].words.sentence = BetterHoursOfAllInWords(faster, slower, {span.first, span.second});
        }
    }
}

// A sentence's stamps (2026年12月4日3时10分, 12月4日3时) each kept on one line.
std::string StampsKeptWhole(const std::string& html)
{
    static const std::regex stamp(u8"([0-9]+年)?[0-9]+月[0-9]+日([0-9]+时)?([0-9]+分)?([0-9]+秒)?");
    return std::regex_replace(html, stamp, "<span class=\"stamp\">$&</span>");
}

std::string ItemHtml(const Item& item)
{
    std::string html = std::string("<li data-kind=\"") + item.words.kind + "\"";
    for (const auto& [name, value] : item.words.attributes)
        html += std::string(" ") + name + "=\"" + EscapeHtml(value) + "\"";
    return html + (item.hidden ? " hidden>" : ">") + StampsKeptWhole(EscapeHtml(item.words.sentence)) + "</li>\n";
}

// The rules of what is said of all the lines, folded, so the first screen shows the answer and its reason.
std::string Folded(const std::string& rules)
{
    return rules.empty() ? rules : std::string("<details class=\"rules\"><summary>") + u8"怎么比较的" + "</summary>" + rules + "</details>\n";
}

} // namespace

std::string FindingsSection(const std::vector<Finding>& findings, const std::vector<std::string>& names,
                            const std::vector<size_t>& order, const std::string& between)
{
    std::string html = std::string("<section id=\"findings\">\n<h2>") + u8"结论" + "</h2>\n";
    if (findings.empty())
        return html + "<p class=\"note\">" + kNoFindingsInWords + "</p>\n" + between + "</section>\n";
    std::vector<Item> all;
    for (const Finding& f : findings) {
        FindingWords words = WordsOf(f, names);
        const bool ofALine = std::string(words.attributes.front().first) == "data-line";
        const std::string line = ofALine ? words.attributes.front().second : "";
        size_t place = 0;
        while (ofALine && place < order.size() && names[order[place]] != line)
            ++place;
        const bool hidden = std::holds_alternative<RankFinding>(f) || std::holds_alternative<GradeFinding>(f) || SaidByTheOrder(f, findings);
        all.push_back({&f, std::move(words), line, place, hidden});
    }
    // What is said of all the lines first; then kind by kind, each kind's lines in their order.
    std::stable_sort(all.begin(), all.end(), [](const Item& a, const Item& b) {
        const size_t pa = Priority(a), pb = Priority(b);
        if (pa != pb)
            return pa < pb;
        if (a.finding->index() != b.finding->index())
            return a.finding->index() < b.finding->index();
        return a.place < b.place;
    });
    // A group is a run of one kind. Kinds of one rule say it once; the rules of what is said of all the
    // lines follow all of it, so it stands together on the first screen.
    std::vector<std::string> said;
    std::string rulesAfterFirst;
    bool betweenSaid = false;
    for (size_t i = 0; i < all.size();) {
        const bool first = Priority(all[i]) < kFirstKinds.kCount;
        if (!first && !betweenSaid) {
            html += Folded(rulesAfterFirst) + between;
            betweenSaid = true;
        }
        std::vector<Item> items;
        for (size_t k = all[i].finding->index(); i < all.size() && all[i].finding->index() == k; ++i)
            items.push_back(std::move(all[i]));
        JoinSlowHours(items, names);
        JoinBetterHours(items, names);
        JoinAlike(items);
        bool shown = false;
        html += std::string("<div class=\"kind\" data-of=\"") + items.front().words.kind + "\"" +
                (std::none_of(items.begin(), items.end(), [](const Item& it) { return !it.hidden; }) ? " hidden" : "") + "><ul>\n";
        for (const Item& item : items) {
            html += ItemHtml(item);
            shown = shown || !item.hidden;
        }
        html += "</ul>";
        const std::string& rule = items.front().words.rule;
        // A rule said already, or within one said already, is not said again.
        if (shown && std::none_of(said.begin(), said.end(), [&](const std::string& r) { return r.find(rule) != std::string::npos; })) {
            (first ? rulesAfterFirst : html) += "<p class=\"rule\" data-of=\"" + std::string(items.front().words.kind) +
                                                 "\"><small>" + EscapeHtml(rule) + "</small></p>";
            said.push_back(rule);
        }
        html += "</div>\n";
    }
    if (!betweenSaid)
        html += Folded(rulesAfterFirst) + between;
    return html + "<p class=\"scales\"><small>" + EscapeHtml(GradeScalesInWords()) + "</small></p>\n</section>\n";
}
