#include "report/page/findings_section.h"

#include "report/findings/finding_words.h"
#include "report/page/page_text.h"

std::string FindingsSection(const std::vector<Finding>& findings, const std::vector<std::string>& names)
{
    std::string html = std::string("<section id=\"findings\">\n<h2>") + u8"结论" + "</h2>\n";
    if (findings.empty())
        return html + "<p class=\"note\">" + kNoFindingsInWords + "</p>\n</section>\n";
    html += "<ul>\n";
    for (const Finding& f : findings) {
        const FindingWords words = WordsOf(f, names);
        html += std::string("<li data-kind=\"") + words.kind + "\"";
        for (const auto& [name, value] : words.attributes)
            html += std::string(" ") + name + "=\"" + EscapeHtml(value) + "\"";
        html += ">" + EscapeHtml(words.sentence) + "<br><small class=\"rule\">" + EscapeHtml(words.rule) + "</small></li>\n";
    }
    return html + "</ul>\n<p class=\"scales\"><small>" + EscapeHtml(GradeScalesInWords()) + "</small></p>\n</section>\n";
}
