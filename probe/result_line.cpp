// Result lines carry no line end: the log box and the log file add their own.
#include "probe/result_line.h"

#include "common/program_texts.h"

Text ConnectFailedLine()
{
    return texts::kConnectFailed;
}

Text ConnectPart(int32_t connectMs)
{
    return texts::kConnectDelay + IntegerToText(connectMs) + texts::kMs;
}

Text SendFailedLine(const Text& connectPart)
{
    return connectPart + texts::kSendFailed;
}

Text ReceiveFailedLine(const Text& connectPart)
{
    return connectPart + texts::kReceiveFailed;
}

Text SuccessLine(const Text& connectPart, int32_t receiveMs, int32_t byteCount)
{
    return connectPart + texts::kReceiveDelay + IntegerToText(receiveMs) + texts::kReceiveLength +
           IntegerToText(byteCount);
}
