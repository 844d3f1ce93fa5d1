// Every row of a line carries its name and colour the same way, so the page's
// script finds a line's rows in any table by data-line.
#include "report/page/table_cells.h"

#include "report/page/page_text.h"
#include "report/read/encoding.h"

std::string Stamp(int64_t seconds)
{
    return "<span class=\"stamp\">" + EscapeHtml(Utf8Stamp(seconds)) + "</span>";
}

std::string Cell(const std::string& html, bool number)
{
    return (number ? "<td class=\"n\">" : "<td>") + html + "</td>";
}

std::string NameCell(const LineFigures& line)
{
    return std::string("<td class=\"line\" title=\"") + EscapeHtml(line.logPath) + "\"><span class=\"swatch\" style=\"background:" +
           line.colour + "\"></span>" + EscapeHtml(line.name) + "</td>";
}

std::string RowStart(const LineFigures& line, const std::string& more)
{
    return "<tr data-line=\"" + EscapeHtml(line.name) + "\"" + more + " style=\"border-left:6px solid " + line.colour + "\">";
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
