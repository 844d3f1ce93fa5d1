// The request lines as a browser of the site sends them; the cookie is the one
// that browser carries for this host, which is why the Host line is fixed too.
#include "probe/probe_request.h"

#include "common/program_texts.h"

namespace {

const char* const kRequestLines[] = {
    "GET /123 HTTP/1.1",
    "Accept: image/gif, image/jpeg, image/pjpeg, application/x-ms-application, application/xaml+xml, "
    "application/x-ms-xbap, application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*",
    "Accept-Language: zh-Hans-CN,zh-Hans;q=0.5",
    "Accept-Encoding: gzip, deflate",
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko",
    nullptr, // the Host line, built from the one host constant
    "Connection: Keep-Alive",
    "Cache-Control: no-cache",
    "Cookie: BAIDUID=C0FFEE2B7D4A91E6058B3F7A2D6C4E19:FG=1",
    "",
};

Text BuildRequest()
{
    Text request;
    for (const char* line : kRequestLines) {
        if (line)
            request += line;
        else
            request += Text("Host: ") + texts::kProbeHost;
        request += "\r\n";
    }
    return request;
}

} // namespace

const Text& ProbeRequest()
{
    // Never destroyed: a worker may still be sending while the process exits.
    static const Text* const request = new Text(BuildRequest());
    return *request;
}
