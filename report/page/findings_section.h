// The findings as the page's first section.
#pragma once

#include <string>
#include <vector>

#include "report/findings/finding.h"

// <section id="findings">: one <li> a finding, each with data-kind and data-line and its own
// attributes, its rule in a smaller line; the grade's scales below; a plain note where no line probed.
// names: the lines' names, UTF-8; order: the lines, best first, as the items of each kind stand;
// between: what stands once what is said of all the lines is said, before the items of single lines
// (the days strip, so the first screen shows each day too).
std::string FindingsSection(const std::vector<Finding>& findings, const std::vector<std::string>& names,
                            const std::vector<size_t>& order, const std::string& between = std::string());
