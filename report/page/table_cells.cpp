// Every row of a line carries its name and colour the same way, so the page's
// script finds a line's rows in any table by data-line.
#include "report/page/table_cells.h"

#include <iterator>

#include "report/page/page_text.h"
#include "report/read/encoding.h"

namespace {

// Each line's colour on every table and chart: every two of them at least 20 apart in CIEDE2000, as
// most people see them and as people with each of the common colour blindnesses do (see
// tests/line_colours_test.py), none too light to stand on white; those of a two-line page a blue and a red.
const char* const kLineColours[] = {"#0031f4", "#bb595f", "#24bea7", "#000000", "#9eb600", "#b78cff", "#730a59", "#0c4200"};

} // namespace

const char* ColourOf(size_t line)
{
    return kLineColours[line % std::size(kLineColours)];
}

std::string Stamp(int64_t seconds)
{
    return "<span class=\"stamp\">" + EscapeHtml(Utf8Stamp(seconds)) + "</span>";
}

std::string Cell(const std::string& html, bool number)
{
    return (number ? "<td class=\"n\">" : "<td>") + html + "</td>";
}

std::string NameCell(const LineFigures& line, size_t index)
{
    return std::string("<td class=\"line\" title=\"") + EscapeHtml(line.logPath) + "\"><span class=\"swatch\" style=\"background:" +
           ColourOf(index) + "\"></span>" + EscapeHtml(line.name) + "</td>";
}

std::string RowStart(const LineFigures& line, size_t index, const std::string& more)
{
    return "<tr data-line=\"" + EscapeHtml(line.name) + "\"" + more + " style=\"border-left:6px solid " + ColourOf(index) + "\">";
}

std::string HeaderRow(std::initializer_list<const char*> headers)
{
    std::string row = "<tr>";
    for (const char* h : headers)
        row += std::string("<th>") + h + "</th>";
    return row + "</tr>\n";
}

std::string Table(const char* id, const std::string& rows)
{
    return std::string("<table id=\"") + id + "\">\n" + rows + "</table>\n";
}
