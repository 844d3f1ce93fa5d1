// The findings grouped by kind, each rule said once below the first kind it explains;
// items of one kind that say the same of several lines said once, of all of
// them ("线路甲、线路乙 都只有 3 个整天的数据…"), the others kept for a program
// to read but not shown; the lines' places shown by the order table and the
// order's sentence, their items likewise kept but not shown.
#include "report/page/findings_section.h"

#include <algorithm>
#include <variant>

#include "report/findings/finding_words.h"
#include "report/page/page_text.h"

namespace {

struct Item {
    FindingWords words;
    std::string line; // its line's name
    bool hidden = false;
};

// What a sentence says after its line's name and a space; empty where it does not begin so.
std::string AfterName(const Item& item)
{
    const std::string& s = item.words.sentence;
    return s.size() > item.line.size() + 1 && s.compare(0, item.line.size(), item.line) == 0 && s[item.line.size()] == ' '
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

std::string ItemHtml(const Item& item)
{
    std::string html = std::string("<li data-kind=\"") + item.words.kind + "\"";
    for (const auto& [name, value] : item.words.attributes)
        html += std::string(" ") + name + "=\"" + EscapeHtml(value) + "\"";
    return html + (item.hidden ? " hidden>" : ">") + EscapeHtml(item.words.sentence) + "</li>\n";
}

} // namespace

std::string FindingsSection(const std::vector<Finding>& findings, const std::vector<std::string>& names)
{
    std::string html = std::string("<section id=\"findings\">\n<h2>") + u8"结论" + "</h2>\n";
    if (findings.empty())
        return html + "<p class=\"note\">" + kNoFindingsInWords + "</p>\n</section>\n";
    // The findings come grouped by kind: a group is a run of one kind. Kinds of one rule say it once.
    std::vector<std::string> said;
    for (size_t i = 0; i < findings.size();) {
        std::vector<Item> items;
        for (size_t k = findings[i].index(); i < findings.size() && findings[i].index() == k; ++i) {
            FindingWords words = WordsOf(findings[i], names);
            const std::string line = std::string(words.attributes.front().first) == "data-line" ? words.attributes.front().second : "";
            items.push_back({std::move(words), line, std::holds_alternative<RankFinding>(findings[i])});
        }
        JoinAlike(items);
        bool shown = false;
        html += std::string("<div class=\"kind\" data-of=\"") + items.front().words.kind + "\"><ul>\n";
        for (const Item& item : items) {
            html += ItemHtml(item);
            shown = shown || !item.hidden;
        }
        html += "</ul>";
        const std::string& rule = items.front().words.rule;
        // A rule said already, or within one said already, is not said again.
        if (shown && std::none_of(said.begin(), said.end(), [&](const std::string& r) { return r.find(rule) != std::string::npos; })) {
            html += "<p class=\"rule\"><small>" + EscapeHtml(rule) + "</small></p>";
            said.push_back(rule);
        }
        html += "</div>\n";
    }
    return html + "<p class=\"scales\"><small>" + EscapeHtml(GradeScalesInWords()) + "</small></p>\n</section>\n";
}
