// The pieces every table of the page is made of: a line's row in its colour,
// its name's cell, a figure's cell, a stamp kept on one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "report/figures/line_figures.h"

// A stamp as the log writes it, never broken across lines.
std::string Stamp(int64_t seconds);
// A cell: a figure's, right-aligned and kept on one line, or words.
std::string Cell(const std::string& html, bool number = true);
// A line's first cell: its name in its colour, its log's path in a tooltip.
std::string NameCell(const LineFigures& line);
// A line's row, in its colour, with attributes more.
std::string RowStart(const LineFigures& line, const std::string& more = "");
std::string HeaderRow(std::initializer_list<const char*> headers);
std::string Table(const char* id, const std::string& rows);
