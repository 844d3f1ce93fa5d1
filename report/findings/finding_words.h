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

// The grade's scales, said once below the findings.
std::string GradeScalesInWords();
// Said in place of the findings when no line probed.
extern const char kNoFindingsInWords[];
