// A line's colour follows its name, not its place among the logs: a user who
// keeps two pages open, or opens this week's beside last week's, finds a line
// in the colour they know it by wherever no other line of the page has the
// same first choice.
#pragma once

#include <string>
#include <vector>

// The colours of the lines named, in their order: each its name's own where no line of the page
// with a stronger claim has it, else the next one free; no two the same.
std::vector<const char*> LineColours(const std::vector<std::string>& names);
