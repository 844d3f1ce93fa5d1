// gethostbyname's entry belongs to the calling thread and is overwritten by its
// next Windows Sockets call, so it is copied and read before anything else runs.
#include "probe/resolve.h"

#include <winsock2.h>

#include <cstring>

#include "common/network_session.h"

Text DottedIPv4Text(const unsigned char bytes[4])
{
    Text text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += '.';
        text += IntegerToText(bytes[i]);
    }
    return text;
}

Text ResolveHostToIPv4Text(const Text& address)
{
    // Our own start-up beside the process-wide one, which keeps the network alive.
    NetworkSession session(MAKEWORD(1, 1));
    if (!session.Started())
        return Text();
    Text result;
    if (const hostent* entry = gethostbyname(address.c_str())) {
        hostent copy;
        std::memcpy(&copy, entry, sizeof(copy));
        if (copy.h_addr_list && copy.h_addr_list[0])
            result = DottedIPv4Text(reinterpret_cast<const unsigned char*>(copy.h_addr_list[0]));
    }
    return result;
}
