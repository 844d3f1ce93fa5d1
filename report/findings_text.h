// The findings in words: a short sentence with its figures and the rule that
// produced it, in UTF-8, for the page's first section and the console.
#pragma once

#include <string>
#include <vector>

#include "report/findings.h"

struct FindingText {
    std::string sentence, rule;
};

// names: the lines' names as the page shows them, UTF-8.
FindingText TextOf(const Finding& finding, const std::vector<std::string>& names);

// <section id="findings">: one <li> a finding, each with data-kind and data-line and its own
// attributes, its rule in a smaller line; the grade's scales below; a plain note where no line probed.
std::string FindingsSection(const std::vector<Finding>& findings, const std::vector<std::string>& names);
