// A result line read back: whatever is read, written again by the probe's own
// forms, reads back to the same fields.
#include <cstddef>
#include <cstdint>

#include "probe/result_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResultFields fields;
    if (!ParseResultLine(std::string_view(reinterpret_cast<const char*>(data), size), fields))
        return 0;
    Text again;
    switch (fields.kind) {
    case ResultFields::kConnectFailed: again = ConnectFailedLine(); break;
    case ResultFields::kSendFailed: again = SendFailedLine(ConnectPart(fields.connectMs)); break;
    case ResultFields::kReceiveFailed: again = ReceiveFailedLine(ConnectPart(fields.connectMs)); break;
    case ResultFields::kSuccess:
        again = SuccessLine(ConnectPart(fields.connectMs), fields.receiveMs, fields.bytes);
        break;
    }
    ResultFields back;
    if (!ParseResultLine(again, back) || back.kind != fields.kind || back.connectMs != fields.connectMs ||
        back.receiveMs != fields.receiveMs || back.bytes != fields.bytes)
        __builtin_trap();
    return 0;
}
