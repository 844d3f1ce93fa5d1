// The findings in words: for each a short sentence with its figures and the
// rule that produced it, in UTF-8, for the page's first section and the
// console, with the names and values a program reads off the page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "report/findings/finding.h"

struct FindingWords {
    const char* kind; // its data-kind
    // Its data- attributes, data-line first where it is of one line, values as they stand (not yet escaped).
    std::vector<std::pair<const char*, std::string>> attributes;
    std::string sentence, rule;
};

// names: the lines' names as the page shows them, UTF-8.
FindingWords WordsOf(const Finding& finding, const std::vector<std::string>& names);

// The step of the order its own sentence gives already, as why its first line leads: not said again.
bool SaidByTheOrder(const Finding& finding, const std::vector<Finding>& findings);

// Several lines' names as one: 线路A、线路B、线路C.
std::string NamesInWords(const std::vector<std::string>& names);
// One span of slow hours of several lines, said once as they stood in it: "线路A、线路B 都在 20时–23时
// 变慢。", or 断线 where nothing answered, or 失败增多 where only failures made it stand out.
enum class SlowState { kSlower, kFailing, kDown };
SlowState StateOf(const SlowHoursFinding& f);
std::string SlowHoursOfAllInWords(const std::vector<std::string>& lines, HourSpan span, SlowState state);
// Each of some lines faster than each of others in one span, said once: "20时–23时 线路A、线路B 都比 线路C 快。"
std::string BetterHoursOfAllInWords(const std::vector<std::string>& better, const std::vector<std::string>& worse, HourSpan span);

// A stretch of failures that came and went: "时断时续 1小时，失败 67 %".
std::string IntermittentInWords(const IntermittentStretch& s);

// The grade's scales, said once below the findings.
std::string GradeScalesInWords();
// Said in place of the findings when no line probed.
extern const char kNoFindingsInWords[];
