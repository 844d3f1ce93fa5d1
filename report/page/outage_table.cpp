// The outages come from each line's list, whole; only the table is cut.
#include "report/page/outage_table.h"

#include <algorithm>

#include "report/findings/figure_words.h"
#include "report/findings/rules.h"
#include "report/findings/together.h"
#include "report/page/table_cells.h"

namespace {

// The failing steps of a stretch in words: 连接失败, or which of them, joined with 、.
std::string StepsInWords(int steps)
{
    const struct {
        int bit;
        const char* words;
    } kSteps[] = {{Outage::kConnect, u8"连接失败"}, {Outage::kSend, u8"发送数据失败"}, {Outage::kReceive, u8"接收数据失败"}};
    std::string text;
    for (const auto& step : kSteps)
        if (steps & step.bit)
            text += (text.empty() ? "" : u8"、") + std::string(step.words);
    return text;
}

// As many outages as a person reads down; the rest are counted below, and all are in the page's data.
constexpr size_t kOutagesShown = 50;

} // namespace

std::string OutageTable(const std::vector<LineFigures>& lines, const std::vector<size_t>& order,
                        const std::vector<TogetherFinding>& together)
{
    struct Row {
        size_t line;
        const Outage* outage;
    };
    std::vector<Row> all;
    for (size_t i : order)
        for (const Outage& o : lines[i].stats->Outages().Listed())
            all.push_back({i, &o});
    // Of two as long, the line ranked higher first.
    std::stable_sort(all.begin(), all.end(), [](const Row& a, const Row& b) { return Longer(*a.outage, *b.outage); });
    std::string html = std::string("<h2>") + u8"中断" + "</h2>\n<p>" + u8"每次连续失败至少 " + DurationInWords(kOutageSeconds) +
                       u8"，最长的在前；从第一次失败到再次成功。标着“所有线路同时”的，是所有线路一起失败的时候。" + "</p>\n";
    if (all.empty())
        return html + "<p class=\"note\" id=\"no-outages\">" + u8"没有中断。" + "</p>\n";
    std::string rows = HeaderRow({u8"线路", u8"从", u8"到", u8"时长", u8"失败的步骤", u8"失败次数"});
    for (size_t n = 0; n < all.size() && n < kOutagesShown; ++n) {
        const LineFigures& l = lines[all[n].line];
        const Outage& o = *all[n].outage;
        const bool shared = Shared(o, together);
        // A stretch that holds the line's newest probe has not ended: the log stops within it.
        const bool ongoing = o.until == o.to && o.to == l.stats->Counts().Newest();
        rows += RowStart(l,
                         " data-from=\"" + IsoStamp(o.from) + "\" data-seconds=\"" + std::to_string(o.Seconds()) +
                             "\" data-step=\"" + std::to_string(o.steps) + "\"" + (shared ? " data-shared=\"1\"" : "") +
                             (ongoing ? " data-ongoing=\"1\"" : "")) +
                NameCell(l) + Cell(Stamp(o.from), false) + Cell(ongoing ? u8"至今" : Stamp(o.until), false) +
                Cell(DurationInWords(o.Seconds())) +
                Cell(StepsInWords(o.steps) + (shared ? std::string(u8" <span class=\"shared\">所有线路同时</span>") : std::string()), false) +
                Cell(Grouped(o.probes)) + "</tr>\n";
    }
    html += Table("outages", rows);
    if (all.size() > kOutagesShown)
        html += "<p class=\"note\" id=\"outages-more\">" + std::string(u8"另有 ") + Grouped(static_cast<int64_t>(all.size() - kOutagesShown)) +
                u8" 次更短的中断未列出。" + "</p>\n";
    return html;
}
