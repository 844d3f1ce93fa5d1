// The sidecar is cut from the page's own text: what stands before its data is
// the sections the page shows, and the data is its JSON as it stands, so what
// the open page takes is what a reload would show.
#include "report/command/live_page.h"

#include <cstdint>
#include <cstdio>

#include "report/page/page_assets.h"
#include "report/page/page_text.h"

namespace {

const char kDataOpen[] = "<script type=\"application/json\" id=\"report-data\">";
const char kBodyOpen[] = "<body>";
const char kPageEnd[] = "</body></html>";

// [from, to) of text between two marks, empty when either is missing.
std::string Between(const std::string& text, size_t from, const std::string& endMark)
{
    const size_t to = from == std::string::npos ? std::string::npos : text.find(endMark, from);
    return to == std::string::npos ? std::string() : text.substr(from, to - from);
}

// FNV-1a of the bytes, 64 bits in hex: the same sidecar, the same stamp.
std::string HashOf(const std::string& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A sidecar's name without its ".js", with another ending.
template <typename Name>
Name WithEnding(const Name& sidecar, const Name& ending)
{
    const size_t dot = sidecar.rfind('.');
    return (dot == Name::npos ? sidecar : sidecar.substr(0, dot)) + ending;
}

// The text after the first mark in page, up to endMark.
std::string After(const std::string& page, const std::string& mark, const std::string& endMark)
{
    const size_t at = page.find(mark);
    return Between(page, at == std::string::npos ? at : at + mark.size(), endMark);
}

} // namespace

std::wstring StampBeside(const std::wstring& sidecarPath)
{
    return WithEnding<std::wstring>(sidecarPath, L".stamp.js");
}

std::wstring ChangeBeside(const std::wstring& sidecarPath)
{
    return WithEnding<std::wstring>(sidecarPath, L".delta.js");
}

std::string WithLoader(const std::string& page, const LivePage& live)
{
    const size_t end = page.rfind(kPageEnd);
    if (end == std::string::npos)
        return page;
    return page.substr(0, end) + "<script>window.QuorvexLiveSource=" + JsonString(live.sidecarName) +
           ";window.QuorvexLiveStampSource=" + JsonString(WithEnding<std::string>(live.sidecarName, ".stamp.js")) +
           ";window.QuorvexLiveChangeSource=" + JsonString(WithEnding<std::string>(live.sidecarName, ".delta.js")) +
           ";window.QuorvexLiveSeconds=" + std::to_string(live.everySeconds) + ";</script>\n<script>\n" +
           page_assets::kLiveJs + "\n</script>\n" + page.substr(end);
}

Sidecars SidecarsOf(const std::string& page, const LivePage& live)
{
    Sidecars made;
    const size_t body = page.find(kBodyOpen);
    const size_t data = page.find(kDataOpen);
    made.text.sections =
        body == std::string::npos || data == std::string::npos ? std::string() : page.substr(body + 6, data - body - 6);
    made.text.data = Between(page, data == std::string::npos ? data : data + sizeof(kDataOpen) - 1, "</script>");
    // The words every sidecar carries whole, as they are few.
    const std::string words = ",\"title\":" + JsonString(After(page, "<title>", "</title>")) +
                              ",\"newest\":" + JsonString(After(page, "data-newest=\"", "\"")) +
                              ",\"said\":" + JsonString(live.said);
    const std::string payload = "{\"html\":" + JsonString(made.text.sections) + words +
                                ",\"data\":" + (made.text.data.empty() ? std::string("null") : made.text.data);
    made.stamp = HashOf(payload);
    made.whole = "window.QuorvexLive(" + payload + ",\"stamp\":\"" + made.stamp + "\"});\n";
    const std::string change = live.baseStamp.empty() ? std::string() : DataChange(live.base.data, made.text.data);
    if (!change.empty())
        made.change = "window.QuorvexLive({\"base\":\"" + live.baseStamp + "\"," +
                      SectionsChange(live.base.sections, made.text.sections) + words + ",\"data\":" + change +
                      ",\"stamp\":\"" + made.stamp + "\"});\n";
    made.stampScript = "window.QuorvexLiveStamp(\"" + made.stamp + "\",\"" + (change.empty() ? std::string() : live.baseStamp) +
                       "\");\n";
    return made;
}
