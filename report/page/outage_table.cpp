// A line's rows are its own record's outages, and its stretches that came and
// went; a stretch all lines shared is a row of none. Only the table is cut:
// the page's data holds every outage.
#include "report/page/outage_table.h"

#include <algorithm>
#include <optional>

#include "report/figures/probe_interval.h"
#include "report/findings/failed_how.h"
#include "report/findings/figure_words.h"
#include "report/findings/finding_words.h"
#include "report/findings/intermittent.h"
#include "report/findings/own_record.h"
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

// How a stretch's probes failed, by FailedHow: the key the page is read by, and what was seen.
struct HowWords {
    const char* key;
    std::string words;
};
const HowWords kHow[] = {{"", ""},
                         {"at-once", u8"每次立即失败"},
                         {"timeout", u8"每次等满 " + std::to_string(kAnswerWaitSeconds) + u8" 秒没有应答"}};

// As many outages as a person reads down; the rest are counted below, and all are in the page's data.
constexpr size_t kOutagesShown = 50;

} // namespace

std::string OutageTable(const std::vector<LineFigures>& lines, const std::vector<size_t>& order,
                        const std::vector<TogetherFinding>& together)
{
    // A stretch all lines shared is one row of no line; a line's own rows are what it lost outside them.
    // A stretch that came and went is one row of its own, its chance runs not listed apart.
    struct Row {
        size_t line;
        Outage outage;
        FailedHow how;
        bool shared;
        std::optional<IntermittentStretch> intermittent;
        int64_t Cost() const { return intermittent ? intermittent->LostSeconds() : outage.Seconds(); }
    };
    const auto spanOf = [](int64_t from, int64_t seconds) {
        Outage o;
        o.from = from;
        o.until = o.to = from + seconds;
        return o;
    };
    std::vector<Row> all;
    for (const TogetherFinding& t : together)
        all.push_back({0, spanOf(t.from, t.seconds), FailedHow::kUnknown, true, std::nullopt});
    for (size_t i : order) {
        const double interval = ProbeInterval(*lines[i].stats);
        for (const Outage& o : OwnOutages(*lines[i].stats, together))
            if (o.Seconds() >= lines[i].stats->Outages().ListedSeconds())
                all.push_back({i, o, HowItFailed(o, interval), false, std::nullopt});
        for (const IntermittentStretch& s : IntermittentOf(*lines[i].stats)) {
            Outage o = spanOf(s.from, s.seconds);
            o.probes = s.failed;
            all.push_back({i, o, FailedHow::kUnknown, false, s});
        }
    }
    // By the time each cost, then as outages rank; of two alike, the line ranked higher first.
    std::stable_sort(all.begin(), all.end(), [](const Row& a, const Row& b) {
        return a.Cost() != b.Cost() ? a.Cost() > b.Cost() : Longer(a.outage, b.outage);
    });
    std::string html = std::string("<h2>") + u8"中断" + "</h2>\n<p>" + u8"每次连续失败至少 " + DurationInWords(kOutageSeconds) +
                       u8"，最长的在前；从第一次失败到再次成功。时断时续的一段（见上面“最长的一次中断”的规则）只列一行，"
                       u8"按它的时长乘失败比例排，其中偶然连着的几次失败不另列。所有线路一起失败的时候只列一行“所有线路同时”，不算在哪条线路上。"
                       u8"“怎样失败”看失败的探测相隔多久：" + kHow[1].words + u8"，还是" + kHow[2].words + u8"；本机的代理程序接管连接时，失败的步骤常常都是接收数据失败，分不出是哪种。" +
                       "</p>\n";
    if (all.empty())
        return html + "<p class=\"note\" id=\"no-outages\">" + u8"没有中断。" + "</p>\n";
    std::string rows = HeaderRow({u8"线路", u8"从", u8"到", u8"时长", u8"失败的步骤", u8"怎样失败", u8"失败次数"});
    for (size_t n = 0; n < all.size() && n < kOutagesShown; ++n) {
        const Row& r = all[n];
        const Outage& o = r.outage;
        const std::string at = " data-from=\"" + IsoStamp(o.from) + "\" data-seconds=\"" + std::to_string(o.Seconds()) + "\"";
        const std::string times = Cell(Stamp(o.from), false) + Cell(Stamp(o.until), false) + Cell(DurationInWords(o.Seconds()));
        if (r.shared) {
            rows += "<tr data-shared=\"1\"" + at + "><td class=\"line\">" + u8"所有线路" + "</td>" + times +
                    Cell(u8"<span class=\"shared\">所有线路同时</span>", false) + Cell("", false) + Cell("-") + "</tr>\n";
            continue;
        }
        const LineFigures& l = lines[r.line];
        if (r.intermittent) {
            rows += RowStart(l, at + " data-kind=\"intermittent\" data-failed=\"" + std::to_string(r.intermittent->failed) +
                                            "\" data-probes=\"" + std::to_string(r.intermittent->probes) + "\"") +
                    NameCell(l) + Cell(Stamp(o.from), false) + Cell(Stamp(o.until), false) +
                    Cell(IntermittentInWords(*r.intermittent), false) + Cell("", false) + Cell("", false) +
                    Cell(Grouped(r.intermittent->failed)) + "</tr>\n";
            continue;
        }
        const HowWords& how = kHow[static_cast<int>(r.how)];
        // A stretch that holds the line's newest probe has not ended: the log stops within it.
        const bool ongoing = o.until == o.to && o.to == l.stats->Counts().Newest();
        rows += RowStart(l, at + " data-step=\"" + std::to_string(o.steps) + "\"" +
                                (*how.key ? std::string(" data-how=\"") + how.key + "\"" : "") +
                                (ongoing ? " data-ongoing=\"1\"" : "")) +
                NameCell(l) + Cell(Stamp(o.from), false) + Cell(ongoing ? u8"至今" : Stamp(o.until), false) +
                Cell(DurationInWords(o.Seconds())) + Cell(StepsInWords(o.steps), false) + Cell(how.words, false) +
                Cell(Grouped(o.probes)) + "</tr>\n";
    }
    html += Table("outages", rows);
    if (all.size() > kOutagesShown)
        html += "<p class=\"note\" id=\"outages-more\">" + std::string(u8"另有 ") + Grouped(static_cast<int64_t>(all.size() - kOutagesShown)) +
                u8" 次更短的中断未列出。" + "</p>\n";
    return html;
}
