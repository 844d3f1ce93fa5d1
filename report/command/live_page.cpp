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

const char kStampOpen[] = ",\"stamp\":\"";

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

// The stamp a sidecar carries.
std::string StampIn(const std::string& sidecar)
{
    const size_t at = sidecar.rfind(kStampOpen);
    return at == std::string::npos ? std::string() : Between(sidecar, at + sizeof(kStampOpen) - 1, "\"");
}

// A sidecar's name without its ".js", with the stamp's ending.
template <typename Name>
Name WithStampEnding(const Name& sidecar, const Name& ending)
{
    const size_t dot = sidecar.rfind('.');
    return (dot == Name::npos ? sidecar : sidecar.substr(0, dot)) + ending;
}

} // namespace

std::wstring StampBeside(const std::wstring& sidecarPath)
{
    return WithStampEnding<std::wstring>(sidecarPath, L".stamp.js");
}

std::string StampOf(const std::string& sidecar)
{
    return "window.QuorvexLiveStamp(" + JsonString(StampIn(sidecar)) + ");\n";
}

std::string WithLoader(const std::string& page, const LivePage& live)
{
    const size_t end = page.rfind(kPageEnd);
    if (end == std::string::npos)
        return page;
    return page.substr(0, end) + "<script>window.QuorvexLiveSource=" + JsonString(live.sidecarName) +
           ";window.QuorvexLiveStampSource=" + JsonString(WithStampEnding<std::string>(live.sidecarName, ".stamp.js")) +
           ";window.QuorvexLiveSeconds=" + std::to_string(live.everySeconds) + ";</script>\n<script>\n" +
           page_assets::kLiveJs + "\n</script>\n" + page.substr(end);
}

std::string SidecarOf(const std::string& page, const LivePage& live)
{
    const size_t body = page.find(kBodyOpen);
    const size_t data = page.find(kDataOpen);
    const std::string sections =
        body == std::string::npos || data == std::string::npos ? std::string() : page.substr(body + 6, data - body - 6);
    const std::string json = Between(page, data == std::string::npos ? data : data + sizeof(kDataOpen) - 1, "</script>");
    const size_t titleAt = page.find("<title>");
    const std::string title = Between(page, titleAt == std::string::npos ? titleAt : titleAt + 7, "</title>");
    const size_t newestAt = page.find("data-newest=\"");
    const std::string newest = Between(page, newestAt == std::string::npos ? newestAt : newestAt + 13, "\"");
    const std::string payload = "{\"html\":" + JsonString(sections) + ",\"title\":" + JsonString(title) +
                                ",\"newest\":" + JsonString(newest) + ",\"said\":" + JsonString(live.said) +
                                ",\"data\":" + (json.empty() ? std::string("null") : json);
    return "window.QuorvexLive(" + payload + kStampOpen + HashOf(payload) + "\"});\n";
}
